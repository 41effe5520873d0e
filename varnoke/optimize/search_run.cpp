/*
 * Advances one search that can spend a first share of its budget on differential evolution (DE)
 * and the rest on CMA-ES. The flag evolving_ decides which of the two engines a call is forwarded
 * to, so callers drive both phases through the same calls. The best point and value are kept here
 * rather than in the engines, so they outlive the change of phase. That change happens inside
 * tell, once DE reports that it has finished. The text state holds only the engine in use.
 */
#include "varnoke/optimize/detail/search_run.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "varnoke/optimize/detail/state_text.h"

namespace varnoke {

namespace {

// The narrowest first spread of the CMA-ES phase (box fraction): a DE
// population that has collapsed in a coordinate still leaves it some room.
constexpr double narrowestSpread = 1e-6;

}  // namespace

SearchRun::SearchRun(const RunStart& start, double evolutionShare) : start_(start) {
  // NaN means that no value has been seen yet; tell relies on it.
  bestValue_ = std::numeric_limits<double>::quiet_NaN();
  bestPoint_ = start.mean;
  Random seeds(start.seed);
  const auto evolutionBudget =
      static_cast<std::uint64_t>(evolutionShare * static_cast<double>(start.budget));
  // Taken before the phase is chosen, so the CMA-ES seed does not depend on the share given to DE.
  start_.seed = seeds.next();
  // A share below one population leaves the whole budget to CMA-ES. With a budget of 5000, a share
  // of 0.25 and a population of 31, DE gets 1250 and CMA-ES 3750.
  if (evolutionBudget >= start.population) {
    evolving_ = true;
    evolution_ = DeRun(start.mean, start.lower, start.upper, start.population, evolutionBudget,
                       seeds.next());
    start_.budget = std::max<std::uint64_t>(start.budget - evolutionBudget, start.population);
  } else {
    cmaes_ = CmaesRun(start_);
  }
}

std::size_t SearchRun::population() const { return start_.population; }

// The end of DE never ends the run, because CMA-ES still has to follow.
bool SearchRun::finished() const { return !evolving_ && cmaes_.finished(); }

void SearchRun::draw() {
  if (evolving_) {
    evolution_.ask();
  } else {
    cmaes_.draw();
  }
}

void SearchRun::sample(std::size_t first, std::size_t last) {
  if (!evolving_) cmaes_.sample(first, last);
}

void SearchRun::drawAhead() {
  if (evolving_) {
    evolution_.drawAhead();
  } else {
    cmaes_.drawAhead();
  }
}

const std::vector<double>& SearchRun::asked() const {
  return evolving_ ? evolution_.asked() : cmaes_.asked();
}

void SearchRun::tell(const double* objectives) {
  if (evolving_) {
    evolution_.tell(objectives);
    const double value = evolution_.bestValue();
    // A first number replaces NaN; after that only a strictly lower value counts, so ties keep the
    // earlier point.
    if (!std::isnan(value) && (std::isnan(bestValue_) || value < bestValue_)) {
      bestValue_ = value;
      bestPoint_.assign(evolution_.bestPoint(), evolution_.bestPoint() + evolution_.dimension());
    }
    // Must come after the best is updated, since CMA-ES starts from bestPoint_.
    if (evolution_.finished()) switchToCmaes();
    return;
  }
  cmaes_.tell(objectives);
  const double value = cmaes_.bestValue();
  if (!std::isnan(value) && (std::isnan(bestValue_) || value < bestValue_)) {
    bestValue_ = value;
    bestPoint_ = cmaes_.bestPoint();
  }
}

// Centres CMA-ES on the best point so far, which is still the original mean if DE saw nothing but
// NaN. The spreads have to be read before evolution_ is replaced by an empty run.
void SearchRun::switchToCmaes() {
  const std::size_t n = evolution_.dimension();
  start_.mean = bestPoint_;
  start_.spread.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    start_.spread[i] = std::max(evolution_.spread(i), narrowestSpread);
  }
  evolving_ = false;
  cmaes_ = CmaesRun(start_);
  evolution_ = DeRun();
}

// The mean and spread of start_ are left out: switchToCmaes sets both again, and after the switch
// this class no longer uses them.
void SearchRun::write(std::ostream& out) const {
  out << "run " << (evolving_ ? 1 : 0) << ' ' << start_.population << ' ' << start_.budget << ' '
      << start_.seed << ' ';
  writeDouble(out, bestValue_);
  out << '\n';
  writeDoubles(out, start_.lower);
  writeDoubles(out, start_.upper);
  writeDoubles(out, bestPoint_);
  if (evolving_) {
    evolution_.write(out);
  } else {
    cmaes_.write(out);
  }
}

std::size_t SearchRun::largestStateFields(std::size_t n, std::size_t population) {
  // Six single fields (the word, the phase, population, budget, seed and best value), then three
  // vectors of a count and n values: 39 for n = 10. The larger engine is added because only one is
  // written.
  return 6 + 3 * (1 + n) +
         std::max(DeRun::stateFields(n, population), CmaesRun::largestStateFields(n, population));
}

void SearchRun::read(std::istream& in, std::size_t n, std::size_t largestPopulation) {
  expectWord(in, "run");
  int evolving = 0;
  in >> evolving >> start_.population >> start_.budget >> start_.seed;
  // Checked before the population is passed on to an engine's read.
  if (!in || (evolving != 0 && evolving != 1) || start_.population < 4 ||
      start_.population > largestPopulation) {
    in.setstate(std::ios::failbit);
    return;
  }
  bestValue_ = readDouble(in);
  readDoubles(in, start_.lower, n);
  readDoubles(in, start_.upper, n);
  readDoubles(in, bestPoint_, n);
  // readDoubles accepts counts below n, so the exact lengths are checked here.
  if (!in || start_.lower.size() != n || start_.upper.size() != n || bestPoint_.size() != n) {
    in.setstate(std::ios::failbit);
    return;
  }
  evolving_ = evolving == 1;
  start_.mean = bestPoint_;
  start_.spread.clear();
  if (evolving_) {
    evolution_.read(in, n, start_.population);
    cmaes_ = CmaesRun();
  } else {
    cmaes_.read(in, n, start_.population);
  }
}

}  // namespace varnoke
