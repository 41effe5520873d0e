/*
 * Drives an optimizer step by step, testing the stop conditions before each step, so a call whose
 * condition already holds evaluates nothing. After a step the observers get its improvements first
 * and then the step itself, with the same clock reading. The evaluation limit includes work from
 * earlier calls, while the clock starts afresh with each call.
 */
#include "varnoke/optimize/run_until.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace varnoke {

const char* stopReasonName(StopReason reason) {
  switch (reason) {
    case StopReason::budget:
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
  if (stop.maxEvaluations == UINT64_MAX &&
      stop.seconds == std::numeric_limits<double>::infinity() && stop.interrupt == nullptr &&
      stop.target == -std::numeric_limits<double>::infinity()) {
    throw std::invalid_argument("runUntil: no stop condition can end the run");
  }
  const bool budgeted = stop.maxEvaluations != UINT64_MAX;
  const bool timed = stop.seconds != std::numeric_limits<double>::infinity();
  if (budgeted && optimizer.plannedBudget() != stop.maxEvaluations) {
    optimizer.planBudget(stop.maxEvaluations);
  }
  // Subtracted below, so that the rate covers this call alone.
  const std::uint64_t before = optimizer.evaluations();
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (;;) {
    if (optimizer.evaluations() >= stop.maxEvaluations) return StopReason::budget;
    if (optimizer.hasBest() && optimizer.bestValue() <= stop.target) return StopReason::target;
    if (elapsed() >= stop.seconds) return StopReason::time;
    if (stop.interrupt != nullptr && stop.interrupt->load()) return StopReason::interrupted;

    // The budget test above leaves this unsigned difference at least 1.
    const std::vector<Found> improvements =
        optimizer.step(objective, stop.maxEvaluations - optimizer.evaluations());
    const double seconds = elapsed();
    if (observers.improved) {
      for (const Found& found : improvements) observers.improved(found, seconds);
    }
    if (observers.stepped) observers.stepped(optimizer, seconds);
    if (!budgeted && timed && seconds > 0.0) {
      // With only a time limit, the rate so far tells what the budget is.
      const double rate = static_cast<double>(optimizer.evaluations() - before) / seconds;
      // After 1,000,000 evaluations in 10 of 60 seconds the rate is 100,000 a second, so 5,000,000
      // more are planned. The clamp keeps an overrun from converting a negative number to
      // unsigned.
      optimizer.planBudget(
          optimizer.evaluations() +
          static_cast<std::uint64_t>(rate * std::max(0.0, stop.seconds - seconds)));
    }
  }
}

}  // namespace varnoke
