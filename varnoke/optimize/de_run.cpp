/*
 * Runs differential evolution one generation at a time: ask fills trials_, the caller evaluates
 * them, and tell takes the objectives in the same order and lets trials replace members. The first
 * generation is the starting population itself; later trials mix each member with a point built
 * from the best member and the difference of two others. The random choices are drawn apart from
 * the trials, so drawAhead can make them while objectives are still awaited.
 */
#include "varnoke/optimize/detail/de_run.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "varnoke/optimize/detail/state_text.h"

namespace varnoke {

namespace {

// NaN ranks below every number.
bool better(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

}  // namespace

DeRun::DeRun(const std::vector<double>& start, const std::vector<double>& lower,
             const std::vector<double>& upper, std::size_t population, std::uint64_t budget,
             std::uint64_t seed)
    : population_(population), budget_(budget), lower_(lower), upper_(upper), random_(seed) {
  const std::size_t n = lower_.size();
  members_.resize(population_ * n);
  values_.assign(population_, std::numeric_limits<double>::quiet_NaN());
  // The given start is member 0; the loop then fills the others from 1 on with random points of
  // the box.
  std::copy(start.begin(), start.end(), members_.begin());
  for (std::size_t k = 1; k < population_; ++k) {
    for (std::size_t i = 0; i < n; ++i) {
      members_[k * n + i] = lower_[i] + random_.uniform() * (upper_[i] - lower_[i]);
    }
  }
}

void DeRun::drawChoices(Random& random) {
  const std::size_t n = dimension();
  choices_.resize(population_);
  crossed_.resize(population_ * n);
  // One crossover rate serves the whole generation, 0.1 or 0.9.
  crossover_ = random.uniform() < 0.5 ? 0.1 : 0.9;
  for (std::size_t k = 0; k < population_; ++k) {
    Choice& choice = choices_[k];
    // Redrawing until a, b and k all differ needs a population of at least 3, or the loops would
    // not end.
    choice.a = random.below(population_);
    while (choice.a == k) choice.a = random.below(population_);
    choice.b = random.below(population_);
    while (choice.b == k || choice.b == choice.a) choice.b = random.below(population_);
    choice.scale = 0.5 + 0.5 * random.uniform();
    const std::size_t forced = random.below(n);
    for (std::size_t i = 0; i < n; ++i) {
      // The forced coordinate ensures that at least one is crossed. It also skips its uniform
      // draw, so changing this test would shift all later random numbers of a seed.
      crossed_[k * n + i] = i == forced || random.uniform() < crossover_;
    }
  }
}

void DeRun::drawAhead() {
  ahead_ = random_;
  drawChoices(ahead_);
  drawnAhead_ = true;
}

void DeRun::ask() {
  const std::size_t n = dimension();
  // Before the first tell no choices are used, so any drawn ahead wait for the next generation.
  if (!started_) {
    trials_ = members_;
    return;
  }
  if (drawnAhead_) {
    random_ = ahead_;
    drawnAhead_ = false;
  } else {
    drawChoices(random_);
  }
  trials_.resize(population_ * n);
  const double* best = bestPoint();
  for (std::size_t k = 0; k < population_; ++k) {
    const Choice& choice = choices_[k];
    const double* target = members_.data() + k * n;
    const double* xa = members_.data() + choice.a * n;
    const double* xb = members_.data() + choice.b * n;
    double* trial = trials_.data() + k * n;
    for (std::size_t i = 0; i < n; ++i) {
      // With best 0.6, scale 0.5, xa 0.9 and xb 0.1 the value is 0.6 + 0.5 * 0.8 = 1.0, which an
      // upper bound of 0.8 cuts to 0.8.
      const double value =
          crossed_[k * n + i] != 0 ? best[i] + choice.scale * (xa[i] - xb[i]) : target[i];
      trial[i] = std::min(upper_[i], std::max(lower_[i], value));
    }
  }
}

void DeRun::tell(const double* objectives) {
  const std::size_t n = dimension();
  for (std::size_t k = 0; k < population_; ++k) {
    // A trial replaces its target unless the target is strictly better.
    if (!started_ || !better(values_[k], objectives[k])) {
      values_[k] = objectives[k];
      std::copy(trials_.begin() + k * n, trials_.begin() + (k + 1) * n, members_.begin() + k * n);
    }
  }
  started_ = true;
  evaluations_ += population_;
  // Runs after all replacements, and only a strictly better value moves best_, so ties keep the
  // present one.
  for (std::size_t k = 0; k < population_; ++k) {
    if (better(values_[k], values_[best_])) best_ = k;
  }
}

// The standard deviation of coordinate i, dividing by the full population: 0.2 and 0.4 have mean
// 0.3 and spread 0.1.
double DeRun::spread(std::size_t i) const {
  const std::size_t n = dimension();
  double sum = 0.0;
  for (std::size_t k = 0; k < population_; ++k) sum += members_[k * n + i];
  const double mean = sum / static_cast<double>(population_);
  double squares = 0.0;
  for (std::size_t k = 0; k < population_; ++k) {
    squares += (members_[k * n + i] - mean) * (members_[k * n + i] - mean);
  }
  return std::sqrt(squares / static_cast<double>(population_));
}

void DeRun::write(std::ostream& out) const {
  out << "de " << lower_.size() << ' ' << population_ << ' ' << budget_ << ' ' << evaluations_
      << ' ' << best_ << ' ' << (started_ ? 1 : 0) << '\n';
  writeDoubles(out, lower_);
  writeDoubles(out, upper_);
  random_.write(out);
  writeDoubles(out, members_);
  writeDoubles(out, values_);
  writeDoubles(out, trials_);
}

std::size_t DeRun::stateFields(std::size_t n, std::size_t population) {
  return 7 + 2 * (1 + n) + Random::stateFields + 2 * (1 + n * population) + (1 + population);
}

void DeRun::read(std::istream& in, std::size_t n, std::size_t population) {
  expectWord(in, "de");
  std::size_t dimension = 0;
  int started = 0;
  in >> dimension >> population_ >> budget_ >> evaluations_ >> best_ >> started;
  // best_ is checked as well because it picks a member by index.
  if (!in || dimension != n || population_ != population || best_ >= population_) {
    in.setstate(std::ios::failbit);
    return;
  }
  started_ = started == 1;
  drawnAhead_ = false;
  readDoubles(in, lower_, n);
  readDoubles(in, upper_, n);
  random_.read(in);
  readDoubles(in, members_, n * population_);
  readDoubles(in, values_, population_);
  readDoubles(in, trials_, n * population_);
  if (lower_.size() != n || upper_.size() != n || members_.size() != n * population_ ||
      values_.size() != population_ || trials_.size() != n * population_) {
    in.setstate(std::ios::failbit);
  }
}

}  // namespace varnoke
