#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace varnoke::python {

// What varnoke.optimize asks for: the settings of varnoke optimize.
struct OptimizeRequest {
  std::uint64_t seed = 1;
  std::uint64_t maxEvaluations = 50000000;                   // exactly, >= 1
  double target = -std::numeric_limits<double>::infinity();  // stop at a best <= target
  double seconds = 0.0;                                      // wall time, 0 for no limit
  unsigned threads = 0;                                      // 0: one per core
};

struct OptimizeOutcome {
  std::vector<double> x;   // the best vector; empty if no value was finite
  double objective = 0.0;  // re-evaluated at x; NaN without one
  std::uint64_t evaluations = 0;
  double seconds = 0.0;
  std::string stopped;  // "budget", "target", "time" or "callback"
};

// Minimises the mission's objective over its standard search box with the
// retry optimiser (varnoke/optimize/run_until.h), as varnoke optimize does, with
// the GIL released while it steps. After each step it takes the GIL back to
// look for signals and, when the best has improved, to call
// callback(x, objective, evaluations, seconds) unless callback is None.
//
// Given:
//   request    the settings
//   callback   None or a callable; a true result stops the run
// Returned (function value):
//   the best vector found and how the run went
//
// Must be called with the GIL held. A signal whose handler raises (Ctrl-C:
// KeyboardInterrupt) and an exception of callback end the run after the
// current step and pass through as pybind11::error_already_set.
OptimizeOutcome optimizeMission(const OptimizeRequest& request, pybind11::handle callback);

}  // namespace varnoke::python
