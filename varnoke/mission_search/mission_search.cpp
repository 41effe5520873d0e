#include "varnoke/mission_search/mission_search.h"

#include <chrono>
#include <memory>
#include <utility>

#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {

ProblemDefinition missionDefinition() {
  ProblemDefinition definition;
  definition.name = "Earth-Earth-Mars-Earth-Earth to a small body, rendezvous";
  definition.problem = missionProblem();
  definition.box = {{missionBoxLower, missionBoxLower + missionVectorSize},
                    {missionBoxUpper, missionBoxUpper + missionVectorSize}};
  definition.customBodyName = "custom body";
  return definition;
}

RetryOptimizer searchOptimizer(const Box& box, std::uint64_t seed, unsigned threads) {
  RetrySettings settings;
  settings.seed = seed;
  settings.threads = threads;
  return RetryOptimizer(box, settings);
}

BatchObjective batchObjective(const TrajectoryProblem& problem, unsigned threads) {
  const auto batch = std::make_shared<BatchEvaluator>(problem, threads);
  return [batch](const double* columns, std::size_t count, double* objectives) {
    batch->evaluate(columns, count, objectives);
  };
}

SearchResult searchResult(const TrajectoryProblem& problem, StopReason stopped,
                          std::vector<double> x, std::uint64_t evaluations, double seconds) {
  SearchResult result;
  result.stopped = stopped;
  result.x = std::move(x);
  result.evaluations = evaluations;
  result.seconds = seconds;
  if (!result.x.empty()) {
    result.objective = TrajectoryEvaluator(problem).objective({result.x.data(), result.x.size()});
  }
  return result;
}

SearchResult optimizeProblem(const ProblemDefinition& definition, const Search& search,
                             const RunObservers& observers) {
  RetryOptimizer optimizer = searchOptimizer(definition.box, search.seed, search.threads);
  const BatchObjective objective = batchObjective(definition.problem, search.threads);
  const auto start = std::chrono::steady_clock::now();
  const StopReason stopped = runUntil(optimizer, objective, search.stop, observers);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return searchResult(definition.problem, stopped,
                      optimizer.hasBest() ? optimizer.bestPoint() : std::vector<double>{},
                      optimizer.evaluations(), seconds);
}

}  // namespace varnoke
