#pragma once

#include <functional>

#include "varnoke/optimize/retry_optimizer.h"
#include "varnoke/optimize/stop.h"

namespace varnoke {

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
//   optimizer   stepped; exactly stop.maxEvaluations points evaluated in
//               all (the last step cut short) unless another condition
//               ended it first
// Returned (function value):
//   the condition that ended the run; the target and the budget are
//   checked before the clock and the interrupt
StopReason runUntil(RetryOptimizer& optimizer, const BatchObjective& objective,
                    const StopConditions& stop, const RunObservers& observers = {});

}  // namespace varnoke
