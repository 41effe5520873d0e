/*
 * Measures the budget in long runs of the given dimension and derives the run counts, run lengths
 * and warm-up from that one ratio.
 */
#include "varnoke/optimize/schedule.h"

#include <algorithm>
#include <cmath>

namespace varnoke {

Schedule scheduleFor(std::uint64_t budget, std::size_t dimension) {
  const double planned = static_cast<double>(budget == 0 ? defaultPlannedBudget : budget);
  const double n = static_cast<double>(dimension);
  Schedule s;
  s.population =
      std::max<std::size_t>(31, 4 + static_cast<std::size_t>(std::floor(3.0 * std::log(n))));
  const double population = static_cast<double>(s.population);
  const double longRun = std::max(400.0 * n * n, 200.0 * population);
  const double longRuns = planned / longRun;

  // From 32 long runs on, the runs of a budget of 256 or more (32 at once,
  // growing over 500 runs), however short the budget.
  const double plannedRuns = longRuns >= 32.0 ? std::max(longRuns, 256.0) : longRuns;
  // In 10 dimensions, 1,200,000 evaluations are 30 long runs: 30 / 8 gives 3 runs at once, and
  // growth lasts 60. 1,300,000 are 32.5, raised to 256: 32 at once, and 512 is clamped to 500.
  s.concurrentRuns = static_cast<std::size_t>(
      std::clamp(std::floor(plannedRuns / 8.0), 1.0, static_cast<double>(mostConcurrentRuns)));
  s.firstBudget = static_cast<std::uint64_t>(std::max(10.0 * n * n, 20.0 * population));
  // The first budget wins where half the plan is smaller, so the growth never runs downwards:
  // 1,000 evaluations in 10 dimensions give 1,000, not 500.
  s.lastBudget = std::max<std::uint64_t>(
      s.firstBudget, static_cast<std::uint64_t>(std::min(longRun, planned / 2.0)));
  s.growthRuns = static_cast<std::size_t>(std::clamp(std::round(2.0 * plannedRuns), 1.0, 500.0));
  s.warmupRuns = 2 * s.concurrentRuns;
  const bool fewLongRuns = longRuns < 32.0;
  s.growingPopulation = fewLongRuns;
  s.alternateEvolution = fewLongRuns;
  if (longRuns < 16.0) s.warmupEvaluations = static_cast<std::uint64_t>(planned);
  return s;
}

}  // namespace varnoke
