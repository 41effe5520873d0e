/*
 * Runs the retry optimiser on the mission's objective and lets Python watch and stop it. The run
 * goes on with the GIL released; the stepped observer takes it back to look for signals and call
 * the callback. The observer ends a run through the stop flag, which runUntil sees as its
 * interrupt condition. An exception is parked in failure meanwhile and rethrown once the run has
 * returned.
 */
#include "python/mission_optimizer.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>

#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"
#include "varnoke/optimize/retry_optimizer.h"
#include "varnoke/optimize/run_until.h"
#include "python/decision_vectors.h"

namespace py = pybind11;

namespace varnoke::python {

OptimizeOutcome optimizeMission(const OptimizeRequest& request, py::handle callback) {
  const unsigned threads = request.threads == 0 ? defaultBatchThreads() : request.threads;
  RetrySettings settings;
  settings.seed = request.seed;
  settings.threads = threads;
  RetryOptimizer optimizer(missionSearchBox(), settings);
  const BatchObjective objective = missionBatchObjective(threads);

  std::atomic<bool> stop{false};
  std::exception_ptr failure;  // a signal's or the callback's exception
  // Starts at infinity so that the first finite best is reported. Only strict improvements follow:
  // bests of 5, 5 and 3 give two calls.
  double reported = std::numeric_limits<double>::infinity();
  RunObservers observers;
  observers.stepped = [&](const RetryOptimizer& o, double seconds) {
    py::gil_scoped_acquire held;
    try {
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
      if (!callback.is_none() && o.hasBest() && o.bestValue() < reported) {
        reported = o.bestValue();
        if (py::bool_(callback(arrayOf(o.bestPoint().data(), o.bestPoint().size()), o.bestValue(),
                               o.evaluations(), seconds))) {
          stop = true;
        }
      }
    } catch (...) {
      // Kept here so that no Python exception has to pass through runUntil.
      failure = std::current_exception();
      stop = true;
    }
  };
  StopConditions conditions;
  conditions.maxEvaluations = request.maxEvaluations;
  conditions.target = request.target;
  conditions.seconds = request.seconds;
  conditions.interrupt = &stop;

  const auto start = std::chrono::steady_clock::now();
  StopReason reason;
  {
    py::gil_scoped_release released;
    reason = runUntil(optimizer, objective, conditions, observers);
  }
  // Must stay after the block above, where the GIL is held again, and before an outcome is built
  // from an aborted run.
  if (failure) std::rethrow_exception(failure);

  OptimizeOutcome outcome;
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.evaluations = optimizer.evaluations();
  // A signal raises; what else interrupts the run is the callback.
  outcome.stopped = reason == StopReason::interrupted ? "callback" : stopReasonName(reason);
  outcome.objective = std::nan("");
  if (optimizer.hasBest()) {
    outcome.x = optimizer.bestPoint();
    outcome.objective = missionObjective({outcome.x.data(), outcome.x.size()});
  }
  return outcome;
}

}  // namespace varnoke::python
