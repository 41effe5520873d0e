#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

namespace varnoke {

// When an optimisation ends: at the first of these that holds. Every limit
// left at its default is no limit; a limit already reached (a budget of 0
// evaluations, 0 seconds) ends the run before its first step.
struct StopConditions {
  std::uint64_t maxEvaluations = UINT64_MAX;                 // evaluations in all, exactly
  double target = -std::numeric_limits<double>::infinity();  // a best <= target
  double seconds = std::numeric_limits<double>::infinity();  // wall time of the run
  const std::atomic<bool>* interrupt = nullptr;  // set from elsewhere (a signal handler)
};

// Which of the stop conditions ended a run.
enum class StopReason { budget, target, time, interrupted };

// The word for a stop reason in output: "budget", "target", "time" or
// "interrupted".
const char* stopReasonName(StopReason reason);

}  // namespace varnoke
