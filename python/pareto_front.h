#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "varnoke/problems/problem_file.h"

namespace varnoke::python {

// _core.pareto and LoadedProblem.pareto: paretoFront
// (varnoke/pareto_search/pareto_search.h) on the mission, or on the
// definition's problem and box, with the arguments read and checked as
// varnoke.pareto documents them and the GIL released while it runs; after
// each step it takes the GIL back to look for signals (Ctrl-C ends the run
// and raises KeyboardInterrupt).
//
// Returned (function value):
//   (objectives (m,), seconds (m,), vectors (m, n), evaluations, seconds
//   of wall time, what ended the run), the points sorted by the second
//   objective
pybind11::tuple paretoFor(const ProblemDefinition* definition, pybind11::handle second,
                          pybind11::handle seed, pybind11::handle maxEvaluations,
                          pybind11::handle timeLimit, pybind11::handle threads,
                          pybind11::handle points);

// The second objectives of vectors stored one after the other (the
// two-objective batch_fitness), bit for bit those of the front.
pybind11::array_t<double> secondObjectivesFor(const ProblemDefinition* definition,
                                              pybind11::handle dvs, pybind11::handle second);

}  // namespace varnoke::python
