#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>

#include "varnoke/optimize/retry_optimizer.h"

namespace varnoke {

// When an optimisation ends: at the first of these that holds, checked
// after every step.
struct StopConditions {
  std::uint64_t maxEvaluations = 0;  // evaluations in all, exactly; 0 for no limit
  double target = -std::numeric_limits<double>::infinity();  // a best <= target
  double seconds = 0.0;                          // wall time of this call; 0 for no limit
  const std::atomic<bool>* interrupt = nullptr;  // set from elsewhere (a signal handler)
};

enum class StopReason { evaluations, target, time, interrupted };

// The word for a stop reason in output: "budget", "target", "time" or
// "interrupted".
const char* stopReasonName(StopReason reason);

// What the caller sees as the optimisation goes.
struct RunObservers {
  // Every improvement of the best, in order, with the seconds since the
  // start of the call when its step ended.
  std::function<void(const Found& found, double seconds)> improved;
  // After every step.
  std::function<void(const RetryOptimizer& optimizer, double seconds)> stepped;
};

// Steps optimizer until a stop condition holds.
//
// Given:
//   objective   the batch objective
//   stop        the stop conditions; at least one must be able to end the
//               run (std::invalid_argument otherwise)
//   observers   either may be empty
// Returned (arguments):
//   optimizer   stepped; with a budget, exactly stop.maxEvaluations points
//               evaluated in all (the last step cut short) unless another
//               condition ended it first
// Returned (function value):
//   the condition that ended the run; the target and the budget are
//   checked before the clock and the interrupt
StopReason runUntil(RetryOptimizer& optimizer, const BatchObjective& objective,
                    const StopConditions& stop, const RunObservers& observers = {});

}  // namespace varnoke
