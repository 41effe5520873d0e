/*
 * Takes a problem from its definition to a finished result. One pool of threads is made first and
 * handed to both the retry optimiser and the batch evaluator; runUntil then steps the optimiser on
 * the evaluator until a stop condition holds, and the best vector is evaluated once more for the
 * report. The steps are also functions of their own, so that a caller driving the optimiser itself
 * can join them in the same order.
 */
#include "varnoke/mission_search/mission_search.h"

#include <chrono>
#include <memory>
#include <utility>

#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"
#include "varnoke/parallel/worker_pool.h"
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

std::shared_ptr<WorkerPool> searchWorkers(unsigned threads) {
  return std::make_shared<WorkerPool>(threads != 0 ? threads : defaultBatchThreads());
}

RetryOptimizer searchOptimizer(const Box& box, std::uint64_t seed,
                               std::shared_ptr<WorkerPool> workers) {
  RetrySettings settings;
  settings.seed = seed;
  return RetryOptimizer(box, settings, std::move(workers));
}

BatchObjective batchObjective(const TrajectoryProblem& problem,
                              std::shared_ptr<WorkerPool> workers) {
  // The lambda shares ownership of the evaluator, so copies of the returned objective use the same
  // one and it lives until the last copy is gone.
  const auto batch = std::make_shared<BatchEvaluator>(problem, std::move(workers));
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
  // Without a best vector there is nothing to evaluate, and the objective keeps its default NaN.
  if (!result.x.empty()) {
    result.objective = TrajectoryEvaluator(problem).objective({result.x.data(), result.x.size()});
  }
  return result;
}

SearchResult optimizeProblem(const ProblemDefinition& definition, const Search& search,
                             const RunObservers& observers) {
  const std::shared_ptr<WorkerPool> workers = searchWorkers(search.threads);
  RetryOptimizer optimizer = searchOptimizer(definition.box, search.seed, workers);
  const BatchObjective objective = batchObjective(definition.problem, workers);
  // The clock starts once the pool, optimiser and evaluator exist and is read before the final
  // evaluation, so neither counts in the seconds.
  const auto start = std::chrono::steady_clock::now();
  const StopReason stopped = runUntil(optimizer, objective, search.stop, observers);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return searchResult(definition.problem, stopped,
                      optimizer.hasBest() ? optimizer.bestPoint() : std::vector<double>{},
                      optimizer.evaluations(), seconds);
}

}  // namespace varnoke
