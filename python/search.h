#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

#include "varnoke/mission_search/mission_search.h"
#include "varnoke/problems/problem_file.h"

namespace varnoke::python {

// optimizeProblem (varnoke/mission_search/mission_search.h) for
// varnoke.optimize and TrajectoryProblem.optimize, with the GIL released while it steps. After each
// step it takes the GIL back to look for signals and, when the best has improved, to call
// callback(x, objective, evaluations, seconds, steps) unless callback is None.
// search.stop.interrupt is set here.
//
// Given:
//   definition the problem and its box (missionDefinition() for the mission)
//   search     seed, threads and limits
//   callback   None or a callable; a true result stops the run
// Returned (arguments):
//   stopped    "budget", "target", "time" or "callback"
//   steps      the optimiser's steps made (its iterations)
// Returned (function value):
//   what optimizeProblem found
//
// Must be called with the GIL held. A signal whose handler raises (Ctrl-C:
// KeyboardInterrupt) and an exception of callback end the run after the
// current step and pass through as pybind11::error_already_set.
SearchResult searchFromPython(const ProblemDefinition& definition, Search search,
                              pybind11::handle callback, std::string& stopped,
                              std::uint64_t& steps);

}  // namespace varnoke::python
