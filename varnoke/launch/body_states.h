// The states of a problem's bodies as porkchop grids take them.
#pragma once

#include <string>

#include "varnoke/launch/porkchop.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

// The heliocentric state of a body of the problem over time, bodyState of
// varnoke/trajectory/problem.h: the states that the problem's evaluation
// uses (its ephemeris source, the mean elements, the custom body's
// ellipse). The function holds a copy of the problem.
BodyStateFunction bodyStates(const TrajectoryProblem& problem, BodyCode code);

// The code of a body by its name: a planet's (Mercury ... Pluto, any
// case), or firstCustomBody for customBodyName when that is not empty.
// Returned (function value): false for any other name; code is then
// unchanged.
bool bodyCodeOfName(const std::string& name, const std::string& customBodyName, BodyCode& code);

}  // namespace varnoke
