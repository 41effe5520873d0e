#pragma once

#include <string>

#include "python/decision_vectors.h"
#include "varnoke/problems/problem_file.h"
#include "varnoke/report/picture.h"

namespace varnoke::python {

// The mission's objective of the first of vectors, evaluated with the GIL
// released by an evaluator that each thread keeps; with a problem, that
// problem's, by an evaluator of the call's own.
double objectiveOf(const DecisionVectors& vectors, const TrajectoryProblem* problem = nullptr);

// The report document of the first of vectors (varnoke/report/document.h) as one
// JSON line, described with the GIL released.
//
// Given:
//   vectors    the decision vector
//   definition its problem, box and names (missionDefinition() for the mission)
//   function   the call, as the message names it
// Returned (function value):
//   the document, every double written to read back as the same double
//
// Throws ValueError (pybind11::value_error) when the objective is not
// finite: such a trajectory has no report, as in varnoke report.
std::string reportOf(const DecisionVectors& vectors, const char* function,
                     const ProblemDefinition& definition);

// What a picture of the trajectory of the first of vectors shows
// (varnoke/report/picture.h), sampled with the GIL released, titled with
// the problem's name.
//
// Throws ValueError (pybind11::value_error) when the objective is not
// finite: there is nothing to draw, as in varnoke plot.
PlotData plotDataOf(const DecisionVectors& vectors, const char* function,
                    const ProblemDefinition& definition);

}  // namespace varnoke::python
