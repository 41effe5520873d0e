#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "varnoke/optimize/box.h"
#include "varnoke/optimize/retry_optimizer.h"
#include "varnoke/optimize/run_until.h"
#include "varnoke/optimize/stop.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

// The mission's standard search box (varnoke/mission/search_box.h) as the
// optimiser's Box.
Box missionSearchBox();

// The retry optimiser over missionSearchBox() with its default settings,
// the given seed, and threads for its own work (0: one per core): what
// optimizeMission runs, and what each island of an island job runs.
RetryOptimizer missionOptimizer(std::uint64_t seed, unsigned threads);

// What a search of the mission's box asks for.
struct MissionSearch {
  std::uint64_t seed = 1;
  unsigned threads = 0;  // for the evaluations and the optimiser; 0: one per core
  StopConditions stop;   // at least one must be able to end the search
};

// What a search found.
struct MissionSearchResult {
  StopReason stopped = StopReason::budget;
  std::vector<double> x;  // the best vector; empty when no objective was a number
  double objective =
      std::numeric_limits<double>::quiet_NaN();  // missionObjective(x); NaN without x
  std::uint64_t evaluations = 0;
  double seconds = 0.0;  // wall time of the search
};

// The result of a search that ended for `stopped` with best vector x
// (empty: none): its objective evaluated again at x, so that the value
// reported is the one a later evaluation of x gives.
MissionSearchResult missionSearchResult(StopReason stopped, std::vector<double> x,
                                        std::uint64_t evaluations, double seconds);

// Minimises the mission's objective over its standard search box: the
// search of varnoke optimize, of its Python form and of the benchmarks.
// missionOptimizer(search.seed, search.threads) steps on the mission's
// batch objective (missionBatchObjective(search.threads)) under runUntil
// until a stop condition holds. A seed gives the same result on any
// number of threads.
//
// Given:
//   search      seed, threads and stop conditions
//   observers   called as runUntil calls them, on the calling thread
// Returned (function value):
//   the best vector re-evaluated, the evaluations, the wall time and why
//   the search ended
//
// Throws std::invalid_argument when no stop condition can end the search;
// an exception of an observer passes through.
MissionSearchResult optimizeMission(const MissionSearch& search,
                                    const RunObservers& observers = {});

// The same for any problem over any box (a problem file's): the retry
// optimiser with its default settings over box, on the problem's batch
// objective; the result's objective is the problem's at x. The mission's
// functions above are these on missionProblem() and missionSearchBox().
RetryOptimizer searchOptimizer(const Box& box, std::uint64_t seed, unsigned threads);
BatchObjective problemBatchObjective(const TrajectoryProblem& problem, unsigned threads);
MissionSearchResult searchResult(const TrajectoryProblem& problem, StopReason stopped,
                                 std::vector<double> x, std::uint64_t evaluations, double seconds);
MissionSearchResult optimizeProblem(const TrajectoryProblem& problem, const Box& box,
                                    const MissionSearch& search,
                                    const RunObservers& observers = {});

}  // namespace varnoke
