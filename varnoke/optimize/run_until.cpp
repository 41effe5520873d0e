#include "varnoke/optimize/run_until.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace varnoke {

const char* stopReasonName(StopReason reason) {
  switch (reason) {
    case StopReason::evaluations:
      return "budget";
    case StopReason::target:
      return "target";
    case StopReason::time:
      return "time";
    case StopReason::interrupted:
      return "interrupted";
  }
  return "";
}

StopReason runUntil(RetryOptimizer& optimizer, const BatchObjective& objective,
                    const StopConditions& stop, const RunObservers& observers) {
  if (stop.maxEvaluations == 0 && !(stop.seconds > 0.0) && stop.interrupt == nullptr &&
      std::isinf(stop.target)) {
    throw std::invalid_argument("runUntil: no stop condition can end the run");
  }
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (;;) {
    if (stop.maxEvaluations != 0 && optimizer.evaluations() >= stop.maxEvaluations) {
      return StopReason::evaluations;
    }
    if (optimizer.hasBest() && optimizer.bestValue() <= stop.target) return StopReason::target;
    if (stop.seconds > 0.0 && elapsed() >= stop.seconds) return StopReason::time;
    if (stop.interrupt != nullptr && stop.interrupt->load()) return StopReason::interrupted;

    const std::uint64_t left =
        stop.maxEvaluations == 0 ? UINT64_MAX : stop.maxEvaluations - optimizer.evaluations();
    const std::vector<Found> improvements = optimizer.step(objective, left);
    const double seconds = elapsed();
    if (observers.improved) {
      for (const Found& found : improvements) observers.improved(found, seconds);
    }
    if (observers.stepped) observers.stepped(optimizer, seconds);
  }
}

}  // namespace varnoke
