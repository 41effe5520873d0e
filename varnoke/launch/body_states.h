// The states of a problem's bodies as porkchop grids take them.
#pragma once

#include <string>

#include "varnoke/launch/porkchop.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

// The heliocentric state of a body of the problem over time, bodyState of
// varnoke/trajectory/problem.h: the states that the problem's evaluation
// uses (its ephemeris source, the mean elements, the custom body's
// ellipse).
//
// Given:
//   problem   the problem whose bodies and ephemeris are meant; copied
//   code      the body
// Returned (function value):
//             a function from an epoch (MJD2000, days) to the state
//             (km, km/s)
//
// Out of domain: nothing is checked here; a code or epoch that the problem's
// source does not cover behaves as in bodyState.
BodyStateFunction bodyStates(const TrajectoryProblem& problem, BodyCode code);

// The code of a body by its name.
//
// Given:
//   name             a planet's name (Mercury ... Pluto, any case), or the
//                    custom body's name (exact case)
//   customBodyName   the custom body's name; empty when there is none
// Returned (arguments):
//   code             the planet's code, or firstCustomBody
// Returned (function value):
//                    true; false for any other name, code then unchanged
bool bodyCodeOfName(const std::string& name, const std::string& customBodyName, BodyCode& code);

}  // namespace varnoke
