/*
 * Finds a set of trade-off points between two minimised objectives by spending one evaluation
 * budget on a chain of single-objective optimiser runs. The first run is unbounded; later ones pay
 * a penalty above a bound on the second objective, and that bound is chosen from what the archives
 * hold so far. A step starts the next run if none is going, evaluates a batch, offers the raw
 * pairs to two archives and hands the optimiser the penalised values. The run counter, spent
 * evaluations and earlier bounds decide what comes next, so they are saved and restored together
 * with the archives and the live optimiser.
 */
#include "varnoke/pareto/epsilon_sweep.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "varnoke/optimize/detail/state_text.h"
#include "varnoke/optimize/schedule.h"
#include "varnoke/parallel/cpus.h"
#include "varnoke/parallel/worker_pool.h"

namespace varnoke {

namespace {

// Doubles as the bound of the first run, which penalises nothing, and as the mark in nextBound
// that no gap has been chosen.
const double unbounded = std::numeric_limits<double>::infinity();

// Both comparisons are strict, so a bound that coincides with a front point does not close the gap
// on either side of it.
bool holdsBound(const std::vector<double>& bounds, double from, double to) {
  return std::any_of(bounds.begin(), bounds.end(), [&](double b) { return from < b && b < to; });
}

// The bound of the next run: the middle of the widest gap of the front
// that no earlier bound lies in; without one, the middle of the widest
// interval between earlier bounds and the cheapest point.
double nextBound(const std::vector<ParetoPoint>& front, const std::vector<double>& bounds,
                 double secondSpan) {
  // The front is sorted by rising second objective and so by falling objective, which makes front
  // minus back the positive span. A single point gives 0, and the fallback of 1 keeps the later
  // division defined.
  double objectiveSpan = front.front().objective - front.back().objective;
  if (!(objectiveSpan > 0.0)) objectiveSpan = 1.0;
  // Starts below any possible width, so that the first open gap is taken whatever its size.
  double widest = -1.0;
  double bound = unbounded;
  for (std::size_t i = 0; i + 1 < front.size(); ++i) {
    const double from = front[i].second;
    const double to = front[i + 1].second;
    if (holdsBound(bounds, from, to)) continue;
    // Scaling makes the two objectives comparable. With both spans 1, neighbours (second 0.2,
    // objective 0.6) and (0.5, 0.2) are hypot(0.3, 0.4) = 0.5 apart, and the bound would be 0.35.
    const double width = std::hypot((to - from) / secondSpan,
                                    (front[i].objective - front[i + 1].objective) / objectiveSpan);
    if (width > widest) {
      widest = width;
      bound = from + (to - from) / 2;
    }
  }
  if (bound != unbounded) return bound;
  // Here widest is still -1, since no gap was accepted. Bounds 0 and 0.5 with the cheapest point
  // at 0.8 give intervals of 0.5 and 0.3, so the next bound is 0.25. The bounds are copied and
  // sorted because they are kept in the order of the runs.
  std::vector<double> ends(bounds);
  ends.push_back(front.back().second);
  std::sort(ends.begin(), ends.end());
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    if (ends[i + 1] - ends[i] > widest) {
      widest = ends[i + 1] - ends[i];
      bound = ends[i] + widest / 2;
    }
  }
  return bound;
}

void checkSweep(const Box& box, double secondLower, double secondUpper,
                const SweepSettings& settings, std::uint64_t budget) {
  if (box.lower.empty() || box.lower.size() != box.upper.size()) {
    throw std::invalid_argument("EpsilonSweep: a box of matching, non-empty bounds");
  }
  if (budget == UINT64_MAX) {
    throw std::invalid_argument("EpsilonSweep: a finite evaluation budget");
  }
  // The conditions are written as negated requirements, so that a NaN, for which each comparison
  // is false, is refused too.
  if (!(std::isfinite(secondLower) && std::isfinite(secondUpper) && secondLower < secondUpper)) {
    throw std::invalid_argument("EpsilonSweep: a finite second-objective range, lower < upper");
  }
  if (settings.capacity < 2 || !(settings.unboundedShare > 0.0 && settings.unboundedShare <= 1.0) ||
      !(settings.leastBoundedRun >= 0.0 && std::isfinite(settings.leastBoundedRun)) ||
      !(settings.violationCost > 0.0 && std::isfinite(settings.violationCost))) {
    throw std::invalid_argument(
        "EpsilonSweep: a capacity of at least 2, an unbounded share in (0, 1], a finite least "
        "bounded run >= 0, a finite positive violation cost");
  }
}

const char* const stateHeader = "varnoke-pareto-sweep";
// read() takes no other number, so a change to the layout of write() needs a new one here.
const int stateVersion = 2;

// Whether two vectors hold the same doubles, bit for bit.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  // Sizes are compared first so that memcmp stays inside both arrays, and empty vectors skip it
  // because their data pointer may be null. Unlike ==, this tells 0.0 from -0.0.
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

}  // namespace

EpsilonSweep::EpsilonSweep(Box box, BatchBiObjective objective, double secondLower,
                           double secondUpper, SweepSettings settings, std::uint64_t budget,
                           std::shared_ptr<WorkerPool> workers)
    : box_(std::move(box)),
      objective_(std::move(objective)),
      secondLower_(secondLower),
      secondUpper_(secondUpper),
      settings_(settings),
      budget_(budget),
      workers_(std::move(workers)),
      archive_(settings.capacity),
      candidates_(candidatesPerPoint * settings.capacity) {
  // The order matters: the checks come before the schedule is asked for, and boundedRuns needs
  // longestRun_ already set.
  checkSweep(box_, secondLower_, secondUpper_, settings_, budget_);
  longestRun_ = scheduleFor(budget_, box_.lower.size()).lastBudget;
  boundedRuns_ = boundedRuns(settings_, budget_, longestRun_);
  if (!workers_) {
    workers_ =
        std::make_shared<WorkerPool>(settings_.threads != 0 ? settings_.threads : availableCpus());
  }
}

EpsilonSweep::EpsilonSweep(EpsilonSweep&&) noexcept = default;
EpsilonSweep& EpsilonSweep::operator=(EpsilonSweep&&) noexcept = default;
EpsilonSweep::~EpsilonSweep() = default;

// evaluations_ covers ended runs alone. The live optimiser's count is added here until step()
// folds it in and drops the optimiser, so nothing is counted twice.
std::uint64_t EpsilonSweep::evaluations() const {
  return evaluations_ + (optimizer_ ? optimizer_->evaluations() : 0);
}

std::size_t EpsilonSweep::runs() const { return 1 + boundedRuns_; }

std::uint64_t boundedBudget(const SweepSettings& settings, std::uint64_t budget,
                            std::uint64_t longestRun) {
  const double whole = static_cast<double>(budget);
  const double least =
      std::min(whole / 2, settings.leastBoundedRun * static_cast<double>(longestRun) *
                              static_cast<double>(settings.bounds));
  // Rounding matters because 1.0 - 0.8 is slightly below 0.2 in binary: for a budget of 10,000,000
  // the product falls just short of 2,000,000, and truncation would give 1,999,999.
  return static_cast<std::uint64_t>(
      std::llround(std::max((1.0 - settings.unboundedShare) * whole, least)));
}

std::size_t boundedRuns(const SweepSettings& settings, std::uint64_t budget,
                        std::uint64_t longestRun) {
  const double least = settings.leastBoundedRun * static_cast<double>(longestRun);
  // Returning early avoids a division by zero, and a clamp whose upper limit 0 would lie below its
  // lower limit 1.
  if (settings.bounds == 0 || !(least > 0.0)) return settings.bounds;
  // With the default settings, a budget of 1,000,000 and a longest run of 193,600, the least run
  // is 38,720 and the bounded runs share 500,000. That is 12.9 runs, rounded down to 12.
  const double fit =
      std::floor(static_cast<double>(boundedBudget(settings, budget, longestRun)) / least);
  return static_cast<std::size_t>(std::clamp(fit, 1.0, static_cast<double>(settings.bounds)));
}

// The budget of a run follows from what the runs before it left: the
// unbounded run takes all but boundedBudget, each later one an equal part
// of the rest, the last all of it. A run of no budget is skipped (and
// takes no bound).
void EpsilonSweep::startRun() {
  // The counter moves on even if the run is then skipped for lack of budget; the loop in step()
  // relies on this to reach the next run.
  const std::size_t run = run_++;
  const std::uint64_t left = budget_ - evaluations_;
  // Dividing what is really left absorbs any overshoot of the first run. With 5 runs in all, 6,000
  // left and run 2 starting, three runs remain and each gets 2,000.
  std::uint64_t budget = left / (runs() - run);
  // Tested before the case of run 0, so that a sweep without bounded runs gives its single run the
  // whole budget.
  if (run + 1 == runs()) {
    budget = left;
  } else if (run == 0) {
    budget = std::min(left, budget_ - boundedBudget(settings_, budget_, longestRun_));
  }
  if (budget == 0) return;
  double bound = unbounded;
  // nextBound reads the first and last point of the front, so an empty archive must not reach it.
  if (run == 1 || (run > 1 && archive_.points().empty())) {
    bound = secondLower_;
  } else if (run > 1) {
    bound = nextBound(archive_.points(), bounds_, secondUpper_ - secondLower_);
  }
  // The infinite bound of run 0 is left out, as nextBound measures distances between the stored
  // bounds.
  if (run > 0) bounds_.push_back(bound);
  runBudget_ = budget;
  runBound_ = bound;
  optimizer_ = std::make_unique<RetryOptimizer>(box_, retrySettings(run), workers_);
  // Points at or below the bound carry no penalty, so their stored objective is also their value
  // in this run. Points above it would enter the pool with a value that is too good.
  for (const ParetoPoint& p : archive_.points()) {
    if (p.second <= bound) optimizer_->inject(p.x, p.objective);
  }
  optimizer_->planBudget(plannedBudget(run));
}

RetrySettings EpsilonSweep::retrySettings(std::size_t run) const {
  RetrySettings retry;
  // Depends on nothing but the run's index, so that read() can rebuild the same optimiser settings
  // for a run under way.
  retry.seed = settings_.seed + run;
  retry.threads = settings_.threads;
  return retry;
}

// The unbounded run is the optimiser as it runs on the whole budget, ended
// after the step that reaches its share: its best is what the optimiser
// alone has found by then. A bounded run plans and spends its own budget.
std::uint64_t EpsilonSweep::plannedBudget(std::size_t run) const {
  return run == 0 ? budget_ : runBudget_;
}

std::uint64_t EpsilonSweep::step(std::uint64_t maxEvaluations) {
  while (!optimizer_ && !finished() && run_ < runs()) startRun();
  // No optimiser after the loop means that the budget is spent or no run is left to start.
  if (!optimizer_) return 0;
  const std::size_t dimension = box_.lower.size();
  const double secondSpan = secondUpper_ - secondLower_;
  // The archives receive the raw pair, before any penalty, so a point that breaks this run's bound
  // can still improve the front.
  const BatchObjective bounded = [&](const double* points, std::size_t count, double* values) {
    objectives_.resize(count);
    seconds_.resize(count);
    objective_(points, count, objectives_.data(), seconds_.data());
    for (std::size_t j = 0; j < count; ++j) {
      archive_.offer(objectives_[j], seconds_[j], points + j * dimension, dimension);
      candidates_.offer(objectives_[j], seconds_[j], points + j * dimension, dimension);
      // In the unbounded run a finite second value gives an excess of minus infinity, hence no
      // penalty. With a range of 1, a bound of 0.25 and the default cost, a second value of 0.26
      // adds about 10,000.
      const double excess = seconds_[j] - runBound_;
      values[j] = excess > 0.0 ? objectives_[j] + settings_.violationCost * (excess / secondSpan)
                               : objectives_[j];
    }
  };
  const std::uint64_t before = optimizer_->evaluations();
  // startRun has already advanced run_, so the current run has index run_ - 1. For run 0 the limit
  // is the whole budget, which lets its last step pass runBudget_ rather than be cut short; a
  // bounded run is cut at its own budget.
  const std::uint64_t limit = plannedBudget(run_ - 1);
  optimizer_->step(bounded, std::min(maxEvaluations, limit - before));
  const std::uint64_t made = optimizer_->evaluations() - before;
  // The count must be folded in before the optimiser is destroyed. Clearing the budget and bound
  // gives the saved state fixed values between runs.
  if (optimizer_->evaluations() >= runBudget_) {
    evaluations_ += optimizer_->evaluations();
    optimizer_.reset();
    runBudget_ = 0;
    runBound_ = 0.0;
  }
  return made;
}

std::vector<ParetoPoint> EpsilonSweep::found() const {
  // Has room for the points of both archives, so none is dropped for lack of capacity; the 2 keeps
  // the capacity from being 0 when both are empty.
  ParetoArchive all(archive_.points().size() + candidates_.points().size() + 2);
  for (const ParetoArchive* archive : {&archive_, &candidates_}) {
    for (const ParetoPoint& p : archive->points()) {
      all.offer(p.objective, p.second, p.x.data(), p.x.size());
    }
  }
  return all.points();
}

void EpsilonSweep::inject(const std::vector<double>& point, double objective) {
  // run_ counts started runs, so 1 with a live optimiser means the unbounded run. At other times
  // the point is dropped silently.
  if (optimizer_ && run_ == 1) optimizer_->inject(point, objective);
}

// The order of the fields is the format: read() takes them in the same sequence. The longest run
// and the number of bounded runs are not written, as the constructor derives them from the
// settings that read() compares.
void EpsilonSweep::write(std::ostream& out) const {
  out << stateHeader << ' ' << stateVersion << ' ' << box_.lower.size() << '\n';
  writeDoubles(out, box_.lower);
  writeDoubles(out, box_.upper);
  writeDoubles(out, {secondLower_, secondUpper_, settings_.unboundedShare,
                     settings_.leastBoundedRun, settings_.violationCost});
  out << settings_.seed << ' ' << settings_.bounds << ' ' << settings_.capacity << ' ' << budget_
      << '\n';
  out << run_ << ' ' << evaluations_ << ' ' << runBudget_ << ' ';
  writeDouble(out, runBound_);
  out << '\n';
  writeDoubles(out, bounds_);
  writePoints(out, archive_.points());
  writePoints(out, candidates_.points());
  out << (optimizer_ ? 1 : 0) << '\n';
  if (optimizer_) optimizer_->write(out);
  out << "end\n";
}

// Everything is parsed into locals and checked first; members are assigned after the last check,
// so a throw on the way leaves the sweep as it was.
void EpsilonSweep::read(std::istream& in) {
  const auto fail = [](const char* what) {
    throw std::runtime_error(std::string("not a state of this front search: ") + what);
  };
  const std::size_t n = box_.lower.size();
  int version = 0;
  std::size_t dimension = 0;
  expectWord(in, stateHeader);
  in >> version >> dimension;
  if (!in) fail("no header");
  if (version != stateVersion) fail("unknown version");
  if (dimension != n) fail("another dimension");
  Box box;
  std::vector<double> numbers;
  readDoubles(in, box.lower, n);
  readDoubles(in, box.upper, n);
  readDoubles(in, numbers, 5);
  SweepSettings s;
  std::uint64_t budget = 0;
  in >> s.seed >> s.bounds >> s.capacity >> budget;
  if (!in) fail("damaged settings");
  // Compared by bits because a difference in the last place could already steer the continued
  // sweep elsewhere.
  if (!sameBits(box.lower, box_.lower) || !sameBits(box.upper, box_.upper) ||
      !sameBits(numbers, {secondLower_, secondUpper_, settings_.unboundedShare,
                          settings_.leastBoundedRun, settings_.violationCost}) ||
      s.seed != settings_.seed || s.bounds != settings_.bounds ||
      s.capacity != settings_.capacity || budget != budget_) {
    fail("another box, range, budget or settings");
  }
  std::size_t run = 0;
  std::uint64_t evaluations = 0;
  std::uint64_t runBudget = 0;
  in >> run >> evaluations >> runBudget;
  const double runBound = readDouble(in);
  std::vector<double> bounds;
  readDoubles(in, bounds, settings_.bounds);
  // evaluations is checked against the budget before the subtraction, which would otherwise wrap
  // around. An infinite bound is accepted, since the unbounded run has one; the bounds may be
  // fewer than the runs started, because run 0 and skipped runs record none.
  if (!in || run > runs() || evaluations > budget_ || runBudget > budget_ - evaluations ||
      bounds.size() > run || std::isnan(runBound)) {
    fail("damaged counters");
  }
  ParetoArchive archive(archive_.capacity());
  ParetoArchive candidates(candidates_.capacity());
  if (!readPoints(in, n, archive) || !readPoints(in, n, candidates)) fail("a damaged front");
  int going = -1;
  in >> going;
  // A run goes after it has started; none left means the budget is spent.
  if (!in || (going != 0 && going != 1) || (going == 1 && run == 0) ||
      (going == 0 && run == runs() && evaluations < budget_)) {
    fail("damaged run");
  }
  std::unique_ptr<RetryOptimizer> optimizer;
  if (going == 1) {
    // run counts started runs, so the live one has index run - 1, which restores its seed.
    optimizer = std::make_unique<RetryOptimizer>(box_, retrySettings(run - 1), workers_);
    // Planned as the run was, so that its populations are within reach.
    optimizer->planBudget(run == 1 ? budget_ : runBudget);
    optimizer->read(in);
    // step() drops an optimiser as soon as it reaches the run's budget, so a live one at or beyond
    // it cannot come from a sweep.
    if (optimizer->evaluations() >= runBudget) fail("a run past its budget");
  }
  // The closing word shows that the text was not cut off after the last number.
  expectWord(in, "end");
  if (!in) fail("damaged or cut short");
  run_ = run;
  evaluations_ = evaluations;
  runBudget_ = runBudget;
  runBound_ = runBound;
  bounds_ = std::move(bounds);
  archive_ = std::move(archive);
  candidates_ = std::move(candidates);
  optimizer_ = std::move(optimizer);
}

std::size_t EpsilonSweep::largestStateSize() const {
  const std::size_t n = box_.lower.size();
  // The optimiser planned for the whole budget runs the largest populations.
  RetrySettings retry = retrySettings(0);
  retry.threads = 1;
  retry.budget = budget_;
  const RetryOptimizer largest(box_, retry);
  // Counts the fields write() can put out at most, each then taken at its greatest length. The
  // archives dominate: at capacity 100 they hold up to 1,100 points, and in 5 dimensions each
  // takes 8 fields, 8,800 together.
  const std::size_t fields = 3 + 2 * (1 + n) + 5 + 4 + 5 + (1 + settings_.bounds) + 1 +
                             (1 + candidatesPerPoint) * settings_.capacity * (2 + 1 + n) + 2 + 1;
  return fields * largestFieldLength + largest.largestStateSize();
}

SweepResult runSweep(EpsilonSweep& sweep, const StopConditions& stop,
                     const SweepObserver& observer) {
  // A steady clock keeps the time limit unaffected by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  SweepResult result;
  while (!sweep.finished()) {
    // Stops are looked at between steps, so a step under way is completed first. A limit of 0
    // seconds ends the sweep before its first step, and if both stops apply, time is the reason
    // reported.
    if (elapsed() >= stop.seconds) {
      result.stopped = StopReason::time;
      break;
    }
    if (stop.interrupt != nullptr && stop.interrupt->load()) {
      result.stopped = StopReason::interrupted;
      break;
    }
    sweep.step();
    if (observer) observer(sweep.evaluations(), elapsed());
  }
  // Chosen from found() rather than the steering front, and also after an early stop, so an
  // interrupted sweep still returns what it has.
  result.front = bestSubset(sweep.found(), sweep.capacity());
  result.evaluations = sweep.evaluations();
  // Measures this call alone, while the evaluations include those of a restored state.
  result.seconds = elapsed();
  return result;
}

SweepResult sweepFront(const Box& box, const BatchBiObjective& objective, double secondLower,
                       double secondUpper, const SweepSettings& settings,
                       const StopConditions& stop, const SweepObserver& observer) {
  // The sweep is local and gets no worker pool, so it makes its own. A stop without an evaluation
  // limit makes the constructor throw here, before anything is evaluated.
  EpsilonSweep sweep(box, objective, secondLower, secondUpper, settings, stop.maxEvaluations);
  return runSweep(sweep, stop, observer);
}

}  // namespace varnoke
