#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "varnoke/optimize/box.h"
#include "varnoke/optimize/retry_optimizer.h"
#include "varnoke/optimize/run_until.h"
#include "varnoke/optimize/stop.h"
#include "varnoke/problems/problem_file.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

class WorkerPool;

// The built-in mission as the problem its problem file (problems/mission.toml)
// poses: missionProblem(), the standard search box (varnoke/mission/search_box.h),
// the file's name and the custom body named "custom body". Every command,
// Python and the MEX entry points take it where no problem file is given.
ProblemDefinition missionDefinition();

// What a search asks for.
struct Search {
  std::uint64_t seed = 1;
  unsigned threads = 0;  // for the evaluations and the optimiser; 0: one per core
  StopConditions stop;   // at least one must be able to end the search
};

// What a search found.
struct SearchResult {
  StopReason stopped = StopReason::budget;
  std::vector<double> x;  // the best vector; empty when no objective was a number
  double objective = std::numeric_limits<double>::quiet_NaN();  // the problem's at x; NaN without x
  std::uint64_t evaluations = 0;
  double seconds = 0.0;  // wall time of the search
};

// The threads of one search (0: one per core), which the optimiser's own
// work and the objective's batches share, taking turns: a step's parts
// follow one another, so that a second set of threads would only wait
// beside the first (or, woken, get in its way).
std::shared_ptr<WorkerPool> searchWorkers(unsigned threads);

// The retry optimiser over box with its default settings and the given
// seed, its own work on workers: what optimizeProblem runs, and what each
// island of an island job runs.
RetryOptimizer searchOptimizer(const Box& box, std::uint64_t seed,
                               std::shared_ptr<WorkerPool> workers);

// The problem's objective for batch after batch on workers (a
// BatchEvaluator, varnoke/batch/evaluate_many.h): what the optimiser steps
// on. Copies share the threads; one batch at a time.
BatchObjective batchObjective(const TrajectoryProblem& problem,
                              std::shared_ptr<WorkerPool> workers);

// The result of a search that ended for `stopped` with best vector x
// (empty: none): its objective evaluated again at x, so that the value
// reported is the one a later evaluation of x gives.
SearchResult searchResult(const TrajectoryProblem& problem, StopReason stopped,
                          std::vector<double> x, std::uint64_t evaluations, double seconds);

// Minimises a problem's objective over its box: the search of varnoke
// optimize, of its Python and Octave forms and of the benchmarks.
// searchOptimizer(definition.box, search.seed, workers) steps on
// batchObjective(definition.problem, workers), both on
// searchWorkers(search.threads), under runUntil until
// a stop condition holds. A seed gives the same result on any number of
// threads.
//
// Given:
//   definition  the problem and its box (missionDefinition() for the mission)
//   search      seed, threads and stop conditions
//   observers   called as runUntil calls them, on the calling thread
// Returned (function value):
//   the best vector re-evaluated, the evaluations, the wall time and why
//   the search ended
//
// Throws std::invalid_argument when no stop condition can end the search;
// an exception of an observer passes through.
SearchResult optimizeProblem(const ProblemDefinition& definition, const Search& search,
                             const RunObservers& observers = {});

}  // namespace varnoke
