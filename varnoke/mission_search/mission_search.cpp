/*
 * Runs a retry optimiser over a box and reports its best point. The mission's entry points supply
 * the fixed problem and box to the same steps that serve any other problem. An optimiser and a
 * batch objective are built first, runSearch drives them through runUntil and times them, and
 * searchResult evaluates the winner once more on its own.
 */
#include "varnoke/mission_search/mission_search.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {

Box missionSearchBox() {
  return {{missionBoxLower, missionBoxLower + missionVectorSize},
          {missionBoxUpper, missionBoxUpper + missionVectorSize}};
}

RetryOptimizer searchOptimizer(const Box& box, std::uint64_t seed, unsigned threads) {
  RetrySettings settings;
  settings.seed = seed;
  settings.threads = threads;
  return RetryOptimizer(box, settings);
}

RetryOptimizer missionOptimizer(std::uint64_t seed, unsigned threads) {
  return searchOptimizer(missionSearchBox(), seed, threads);
}

BatchObjective problemBatchObjective(const TrajectoryProblem& problem, unsigned threads) {
  // The lambda holds the evaluator by shared pointer, so it outlives this function and every copy
  // of the objective uses the same one.
  const auto batch = std::make_shared<BatchEvaluator>(problem, threads);
  return [batch](const double* columns, std::size_t count, double* objectives) {
    batch->evaluate(columns, count, objectives);
  };
}

MissionSearchResult searchResult(const TrajectoryProblem& problem, StopReason stopped,
                                 std::vector<double> x, std::uint64_t evaluations, double seconds) {
  MissionSearchResult result;
  result.stopped = stopped;
  result.x = std::move(x);
  result.evaluations = evaluations;
  result.seconds = seconds;
  // Without a best point there is nothing to evaluate, and objective keeps its initial NaN.
  if (!result.x.empty()) {
    result.objective = TrajectoryEvaluator(problem).objective({result.x.data(), result.x.size()});
  }
  return result;
}

MissionSearchResult missionSearchResult(StopReason stopped, std::vector<double> x,
                                        std::uint64_t evaluations, double seconds) {
  return searchResult(missionProblem(), stopped, std::move(x), evaluations, seconds);
}

namespace {

// The optimiser is taken by value: runUntil advances this function's own one, which is then asked
// for its best point and count.
MissionSearchResult runSearch(RetryOptimizer optimizer, const BatchObjective& objective,
                              const TrajectoryProblem& problem, const MissionSearch& search,
                              const RunObservers& observers) {
  const auto start = std::chrono::steady_clock::now();
  const StopReason stopped = runUntil(optimizer, objective, search.stop, observers);
  // Read before searchResult, so the time leaves out the final evaluation; the set-up of optimiser
  // and objective is left out too, as both are arguments built before the clock starts. The steady
  // clock is not moved by changes to the system time.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // bestPoint is asked for only when there is one; an empty vector tells searchResult that none
  // was found. The evaluation made there is not added to the count.
  return searchResult(problem, stopped,
                      optimizer.hasBest() ? optimizer.bestPoint() : std::vector<double>{},
                      optimizer.evaluations(), seconds);
}

}  // namespace

MissionSearchResult optimizeMission(const MissionSearch& search, const RunObservers& observers) {
  return runSearch(missionOptimizer(search.seed, search.threads),
                   missionBatchObjective(search.threads), missionProblem(), search, observers);
}

MissionSearchResult optimizeProblem(const TrajectoryProblem& problem, const Box& box,
                                    const MissionSearch& search, const RunObservers& observers) {
  // The box needs one interval per entry of the problem's decision vector, since the optimiser's
  // points are passed to the evaluator as they are.
  return runSearch(searchOptimizer(box, search.seed, search.threads),
                   problemBatchObjective(problem, search.threads), problem, search, observers);
}

}  // namespace varnoke
