#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "varnoke/trajectory/description.h"

namespace varnoke {

// The report document of one described trajectory: every field named with
// its unit (docs/report.md has the schema), every number the description's
// double itself, so that written as JSON it reads back bit for bit. NaN and
// infinities become null in JSON text.
//
// Given:
//   description   what describeTrajectory gave
//   x             the decision vector it was evaluated at
//   problemName   the name of its problem (ProblemDefinition::name)
// Returned (function value):
//   the document: the problem's name, its objective kind, the objective,
//   the decision vector and velocity changes, launch,
//   legs, flybys, arrival, and the events in flight order (launch,
//   manoeuvres, flybys, arrival), all with the same fields
nlohmann::ordered_json reportDocument(const TrajectoryDescription& description,
                                      DecisionVectorView x, const std::string& problemName);

}  // namespace varnoke
