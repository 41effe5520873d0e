#include "varnoke/optimize/retry_optimizer.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "varnoke/optimize/detail/search_run.h"
#include "varnoke/optimize/detail/state_text.h"
#include "varnoke/parallel/cpus.h"
#include "varnoke/parallel/worker_pool.h"

namespace varnoke {

namespace {

const char* const stateHeader = "varnoke-optimizer-state";
constexpr int stateVersion = 2;

// Candidates of a run that one thread makes at a time: about two blocks a
// thread, so that a thread held up does not hold up the step for long, and
// at least 4 (about 1.5 µs in 22 dimensions), so that a block is worth
// claiming.
std::size_t sampleBlock(std::size_t candidates, std::size_t threads) {
  return std::max<std::size_t>(4, (candidates + 2 * threads - 1) / (2 * threads));
}

void checkBox(const Box& box) {
  if (box.lower.empty() || box.lower.size() != box.upper.size()) {
    throw std::invalid_argument("box: lower and upper bounds must have one equal, nonzero size");
  }
  for (std::size_t i = 0; i < box.lower.size(); ++i) {
    if (!std::isfinite(box.lower[i]) || !std::isfinite(box.upper[i]) ||
        !(box.lower[i] < box.upper[i])) {
      throw std::invalid_argument("box: each lower bound must be finite and below its upper bound");
    }
  }
}

void checkSettings(const RetrySettings& s) {
  const bool fraction = s.crossingShare >= 0.0 && s.crossingShare <= 1.0 &&
                        s.evolutionShare >= 0.0 && s.evolutionShare <= 1.0;
  const bool spreads = s.randomSpread > 0.0 && s.crossingSpread > 0.0 && s.smallestWidth > 0.0 &&
                       s.crossingMargin >= 0.0 && s.sameDistance >= 0.0;
  if (s.poolCapacity < 2 || s.crossingPool < 2 || !fraction || !spreads) {
    throw std::invalid_argument("optimiser settings out of range");
  }
}

}  // namespace

RetryOptimizer::RetryOptimizer(Box box, RetrySettings settings, std::shared_ptr<WorkerPool> workers)
    : box_(std::move(box)),
      settings_(settings),
      random_(settings.seed),
      pool_(settings.poolCapacity, settings.sameDistance),
      workers_(std::move(workers)) {
  checkBox(box_);
  checkSettings(settings_);
  schedule_ = scheduleFor(settings_.budget, box_.lower.size());
  // Threads kept for the whole run: a step's updates take well under a
  // millisecond, about what starting and joining threads would cost.
  if (!workers_) {
    workers_ =
        std::make_shared<WorkerPool>(settings_.threads != 0 ? settings_.threads : availableCpus());
  }
  bestValue_ = std::numeric_limits<double>::quiet_NaN();
}

RetryOptimizer::RetryOptimizer(const RetryOptimizer& other) = default;
RetryOptimizer::RetryOptimizer(RetryOptimizer&& other) noexcept = default;
RetryOptimizer& RetryOptimizer::operator=(const RetryOptimizer& other) = default;
RetryOptimizer& RetryOptimizer::operator=(RetryOptimizer&& other) noexcept = default;
RetryOptimizer::~RetryOptimizer() = default;

void RetryOptimizer::planBudget(std::uint64_t budget) {
  settings_.budget = budget;
  schedule_ = scheduleFor(budget, box_.lower.size());
}

std::vector<Found> RetryOptimizer::step(const BatchObjective& objective,
                                        std::uint64_t maxEvaluations) {
  // Runs start at the first step, so that a budget planned after
  // construction shapes them all; slots added by a larger plan fill here.
  if (runs_.size() < schedule_.concurrentRuns) {
    while (runs_.size() < schedule_.concurrentRuns) runs_.push_back(newRun());
    layOut(true);
  }
  const std::size_t n = box_.lower.size();
  const std::size_t total = stepSize();
  const std::size_t count =
      static_cast<std::size_t>(std::min<std::uint64_t>(total, maxEvaluations));
  std::vector<Found> improvements;
  if (count == 0) return improvements;
  // While the batch is evaluated, the runs draw the random numbers of
  // their next generation, a good part of their updates, on the threads
  // that the batch has not yet claimed.
  workers_->launch(runs_.size(), [this](std::size_t slot) { runs_[slot].drawAhead(); });
  try {
    objective(points_.data(), count, values_.data());
  } catch (...) {
    workers_->finishLaunched();
    throw;
  }
  workers_->finishLaunched();
  for (std::size_t j = 0; j < count; ++j) {
    const double value = values_[j];
    if (!std::isnan(value) && (bestPoint_.empty() || value < bestValue_)) {
      bestValue_ = value;
      bestPoint_.assign(points_.data() + j * n, points_.data() + (j + 1) * n);
      improvements.push_back(Found{value, evaluations_ + j + 1});
    }
  }
  evaluations_ += count;
  if (count < total) return improvements;

  // Each run touches only its own state and its own share of the points,
  // so the runs can go on any threads in any order; each takes the random
  // numbers of its next generation here, layOut makes the candidates.
  workers_->forEach(runs_.size(), [&](std::size_t, std::size_t slot) {
    SearchRun& run = runs_[slot];
    run.tell(values_.data() + first_[slot]);
    if (!run.finished()) run.draw();
  });
  // A finished run's slot takes a new run, unless a smaller plan has fewer
  // slots; then the slot goes.
  std::size_t kept = 0;
  for (std::size_t slot = 0; slot < runs_.size(); ++slot) {
    if (runs_[slot].finished()) {
      pool_.insert(runs_[slot].bestValue(), runs_[slot].bestPoint());
      ++runsFinished_;
      if (kept >= schedule_.concurrentRuns) continue;
      runs_[slot] = newRun();
    }
    if (kept != slot) runs_[kept] = std::move(runs_[slot]);
    ++kept;
  }
  runs_.resize(kept);
  layOut(true);
  return improvements;
}

// Where each run's generation goes in the batch, and the generations
// themselves in the box's coordinates. With sample, the runs first make
// their candidates from the numbers they drew (after a step); read()'s
// runs hold theirs already. Blocks of a run's candidates go to the threads
// one by one, so that a single run of a large population is shared too.
void RetryOptimizer::layOut(bool sample) {
  const std::size_t n = box_.lower.size();
  first_.resize(runs_.size());
  std::size_t total = 0;
  for (std::size_t slot = 0; slot < runs_.size(); ++slot) {
    first_[slot] = total;
    total += runs_[slot].population();
  }
  const std::size_t block = sampleBlock(total, workers_->size());
  blocks_.clear();
  for (std::size_t slot = 0; slot < runs_.size(); ++slot) {
    const std::size_t population = runs_[slot].population();
    for (std::size_t k = 0; k < population; k += block) {
      blocks_.push_back({slot, k, std::min(population, k + block)});
    }
  }
  points_.resize(total * n);
  values_.resize(total);
  workers_->forEach(blocks_.size(), [&](std::size_t, std::size_t item) {
    const CandidateBlock& block = blocks_[item];
    SearchRun& run = runs_[block.slot];
    if (sample) run.sample(block.first, block.last);
    const double* fractions = run.asked().data();
    for (std::size_t k = block.first; k < block.last; ++k) {
      toBox(fractions + k * n, points_.data() + (first_[block.slot] + k) * n);
    }
  });
}

// The population of random starts doubles from round to round while a run
// of the longest budget still makes 10 n generations.
std::size_t RetryOptimizer::largestPopulation() const {
  if (!schedule_.growingPopulation) return schedule_.population;
  const std::size_t largest =
      std::max<std::size_t>(schedule_.population, schedule_.lastBudget / (10 * box_.lower.size()));
  std::size_t population = schedule_.population;
  while (2 * population <= largest) population *= 2;
  return population;
}

SearchRun RetryOptimizer::newRun() {
  const bool warm = runsStarted_ >= schedule_.warmupRuns &&
                    evaluations_ >= schedule_.warmupEvaluations && pool_.size() >= 2;
  const bool crossing = warm && random_.uniform() < settings_.crossingShare;
  RunStart start = crossing ? crossingStart() : randomStart();
  start.population = schedule_.population;
  start.budget = nextBudget();
  if (!crossing && schedule_.growingPopulation) {
    // Each round of random starts, as many as run at once, doubles the
    // population, for as many generations as the first population gets.
    const std::uint64_t round = randomRunsStarted_ / schedule_.concurrentRuns;
    const std::size_t largest = largestPopulation();
    std::size_t population = start.population;
    for (std::uint64_t r = 0; r < round && population < largest; ++r) population *= 2;
    start.budget = std::min(start.budget * (population / start.population),
                            std::max(plannedOrDefault() / 2, start.budget));
    start.population = population;
  }
  start.seed = random_.next();
  const bool evolve =
      crossing || (warm && schedule_.alternateEvolution && randomRunsStarted_ % 2 == 0);
  if (!crossing) ++randomRunsStarted_;
  SearchRun run(start, evolve ? settings_.evolutionShare : 0.0);
  run.draw();
  ++runsStarted_;
  return run;
}

RunStart RetryOptimizer::randomStart() {
  const std::size_t n = box_.lower.size();
  RunStart start;
  start.mean.resize(n);
  for (double& m : start.mean) m = random_.uniform();
  start.spread.assign(n, settings_.randomSpread);
  start.lower.assign(n, 0.0);
  start.upper.assign(n, 1.0);
  return start;
}

// Two distinct results among the best of the pool, and the box they span.
RunStart RetryOptimizer::crossingStart() {
  const std::size_t n = box_.lower.size();
  const std::size_t candidates = std::min(pool_.size(), settings_.crossingPool);
  std::size_t first = random_.below(candidates);
  std::size_t second = random_.below(candidates - 1);
  if (second >= first) ++second;
  if (second < first) std::swap(first, second);
  const std::vector<double>& a = pool_[first].point;
  const std::vector<double>& b = pool_[second].point;

  RunStart start;
  start.mean = a;
  start.spread.resize(n);
  start.lower.resize(n);
  start.upper.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double difference = std::fabs(a[i] - b[i]);
    const double margin = std::max(settings_.crossingMargin * difference, settings_.smallestWidth);
    start.lower[i] = std::max(0.0, std::min(a[i], b[i]) - margin);
    start.upper[i] = std::min(1.0, std::max(a[i], b[i]) + margin);
    start.spread[i] = settings_.crossingSpread * (start.upper[i] - start.lower[i]);
  }
  return start;
}

std::uint64_t RetryOptimizer::nextBudget() const {
  const double growth =
      std::min(1.0, static_cast<double>(runsFinished_) / static_cast<double>(schedule_.growthRuns));
  const double range = static_cast<double>(schedule_.lastBudget - schedule_.firstBudget);
  return schedule_.firstBudget + static_cast<std::uint64_t>(growth * range);
}

std::uint64_t RetryOptimizer::plannedOrDefault() const {
  return settings_.budget == 0 ? defaultPlannedBudget : settings_.budget;
}

// Fractions 0 and 1 give the bounds themselves, so that they are reached
// exactly; in between, the result never leaves the box.
void RetryOptimizer::toBox(const double* fractions, double* point) const {
  for (std::size_t i = 0; i < box_.lower.size(); ++i) {
    const double lower = box_.lower[i];
    const double upper = box_.upper[i];
    const double u = fractions[i];
    point[i] = u <= 0.0   ? lower
               : u >= 1.0 ? upper
                          : std::min(upper, std::max(lower, lower + u * (upper - lower)));
  }
}

void RetryOptimizer::toFractions(const std::vector<double>& point,
                                 std::vector<double>& fractions) const {
  fractions.resize(point.size());
  for (std::size_t i = 0; i < point.size(); ++i) {
    const double u = (point[i] - box_.lower[i]) / (box_.upper[i] - box_.lower[i]);
    fractions[i] = std::min(1.0, std::max(0.0, u));
  }
}

void RetryOptimizer::inject(const std::vector<double>& point, double value) {
  if (point.size() != box_.lower.size()) {
    throw std::invalid_argument("inject: the point's size is not the box's dimension");
  }
  std::vector<double> fractions;
  toFractions(point, fractions);
  pool_.insert(value, fractions);
  if (!std::isnan(value) && (bestPoint_.empty() || value < bestValue_)) {
    bestValue_ = value;
    bestPoint_.resize(point.size());
    toBox(fractions.data(), bestPoint_.data());
  }
}

void RetryOptimizer::write(std::ostream& out) const {
  const RetrySettings& s = settings_;
  out << stateHeader << ' ' << stateVersion << ' ' << box_.lower.size() << '\n';
  writeDoubles(out, box_.lower);
  writeDoubles(out, box_.upper);
  out << s.seed << ' ' << s.budget << ' ' << s.poolCapacity << ' ' << s.crossingPool << '\n';
  writeDoubles(out, {s.crossingShare, s.randomSpread, s.crossingMargin, s.smallestWidth,
                     s.crossingSpread, s.sameDistance, s.evolutionShare});
  out << evaluations_ << ' ' << runsStarted_ << ' ' << runsFinished_ << ' ' << randomRunsStarted_
      << ' ';
  writeDouble(out, bestValue_);
  out << '\n';
  writeDoubles(out, bestPoint_);
  random_.write(out);
  pool_.write(out);
  out << runs_.size() << '\n';
  for (const SearchRun& run : runs_) run.write(out);
  out << "end\n";
}

std::size_t RetryOptimizer::largestStateSize() const {
  const std::size_t n = box_.lower.size();
  const RetrySettings& s = settings_;
  // A smaller population keeps a longer CMA-ES history: the largest run of
  // any population that read() takes.
  std::size_t runFields = 0;
  for (std::size_t population = 4; population <= largestPopulation(); ++population) {
    runFields = std::max(runFields, SearchRun::largestStateFields(n, population));
  }
  const std::size_t fields = 3 + 2 * (1 + n) + 4 + (1 + 7) + 5 + (1 + n) + Random::stateFields +
                             ResultPool::largestStateFields(n, s.poolCapacity) + 1 +
                             mostConcurrentRuns * runFields + 1;
  return fields * largestFieldLength;
}

void RetryOptimizer::read(std::istream& in) {
  const auto fail = [](const char* what) {
    throw std::runtime_error(std::string("not an optimiser state: ") + what);
  };
  int version = 0;
  std::size_t n = 0;
  expectWord(in, stateHeader);
  in >> version >> n;
  if (!in) fail("no header");
  if (version != stateVersion) fail("unknown version");
  if (n != box_.lower.size()) fail("another dimension");

  Box box;
  RetrySettings s;
  readDoubles(in, box.lower, n);
  readDoubles(in, box.upper, n);
  in >> s.seed >> s.budget >> s.poolCapacity >> s.crossingPool;
  s.threads = settings_.threads;  // how this process runs, not state
  std::vector<double> fractions;
  readDoubles(in, fractions, 7);
  if (!in || fractions.size() != 7) fail("damaged settings");
  s.crossingShare = fractions[0];
  s.randomSpread = fractions[1];
  s.crossingMargin = fractions[2];
  s.smallestWidth = fractions[3];
  s.crossingSpread = fractions[4];
  s.sameDistance = fractions[5];
  s.evolutionShare = fractions[6];
  try {
    checkBox(box);
    checkSettings(s);
  } catch (const std::invalid_argument&) {
    fail("damaged box or settings");
  }
  if (box.lower.size() != n) fail("damaged box or settings");
  // No pool beyond this optimiser's and, below, no more runs than ever run
  // at once and no population beyond this optimiser's schedule, so that a
  // state never takes more memory than the optimiser reading it may hold.
  if (s.poolCapacity > settings_.poolCapacity) fail("a larger pool than this optimiser's");

  RetryOptimizer restored(*this);
  restored.box_ = box;
  restored.settings_ = s;
  restored.schedule_ = scheduleFor(s.budget, n);
  in >> restored.evaluations_ >> restored.runsStarted_ >> restored.runsFinished_ >>
      restored.randomRunsStarted_;
  restored.bestValue_ = readDouble(in);
  readDoubles(in, restored.bestPoint_, n);
  if (!in) fail("damaged counters or best point");
  if (!restored.bestPoint_.empty() &&
      (restored.bestPoint_.size() != n || std::isnan(restored.bestValue_))) {
    fail("damaged best point");
  }
  restored.random_.read(in);
  restored.pool_.read(in, n, s.poolCapacity, s.sameDistance);
  if (!in) fail("damaged pool");
  // Run by run as the text holds them, each checked before the next.
  std::size_t runs = 0;
  in >> runs;
  if (!in || runs > mostConcurrentRuns) fail("damaged runs");
  restored.runs_.clear();
  for (std::size_t slot = 0; slot < runs; ++slot) {
    SearchRun run;
    run.read(in, n, largestPopulation());
    if (!in) fail("damaged run");
    restored.runs_.push_back(std::move(run));
  }
  expectWord(in, "end");
  if (!in) fail("damaged or cut short");
  restored.layOut(false);
  *this = std::move(restored);
}

}  // namespace varnoke
