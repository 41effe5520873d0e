/*
 * Turns a trajectory problem into a batch function of two objectives and runs an epsilon sweep
 * over it. paretoFront has paretoSweep build the sweep from the second objective's range over the
 * box and the search's settings, then steps it with runSweep until the stop conditions end it.
 */
#include "varnoke/pareto_search/pareto_search.h"

#include "varnoke/mission_search/mission_search.h"

namespace varnoke {

BatchBiObjective problemBatchBiObjective(const TrajectoryProblem& problem, SecondObjective second,
                                         std::shared_ptr<WorkerPool> workers) {
  const BatchObjective objective = batchObjective(problem, std::move(workers));
  const std::size_t size = decisionVectorSize(problem);
  // Captures everything by value, so the function stays usable after the arguments are gone. The
  // points lie end to end in one array, vector j starting at j * size.
  return [objective, problem, second, size](const double* points, std::size_t count,
                                            double* objectives, double* seconds) {
    objective(points, count, objectives);
    for (std::size_t j = 0; j < count; ++j) {
      seconds[j] = secondObjective(second, problem, {points + j * size, size});
    }
  };
}

EpsilonSweep paretoSweep(const TrajectoryProblem& problem, const Box& box,
                         const ParetoSearch& search, std::uint64_t budget) {
  double lower = 0.0;
  double upper = 0.0;
  // Fills lower and upper, which the sweep needs at construction.
  secondObjectiveRange(search.second, problem, box, lower, upper);
  SweepSettings settings;
  settings.seed = search.seed;
  settings.threads = search.threads;
  settings.capacity = search.points;
  settings.bounds = search.bounds;
  settings.unboundedShare = search.unboundedShare;
  // One set of threads for the evaluations and every run's own work.
  const std::shared_ptr<WorkerPool> workers = searchWorkers(search.threads);
  return EpsilonSweep(box, problemBatchBiObjective(problem, search.second, workers), lower, upper,
                      settings, budget, workers);
}

SweepResult paretoFront(const TrajectoryProblem& problem, const Box& box,
                        const ParetoSearch& search, const SweepObserver& observer) {
  // Here the one sweep gets the whole evaluation budget.
  EpsilonSweep sweep = paretoSweep(problem, box, search, search.stop.maxEvaluations);
  return runSweep(sweep, search.stop, observer);
}

}  // namespace varnoke
