#pragma once

#include "varnoke/astro/vector.h"

namespace varnoke {

// Carries a state along its two-body conic (ellipse or hyperbola) over t.
//
// Given:
//   r0, v0   initial position and velocity
//   t        time interval in the time unit of mu; negative runs backwards
//   mu       gravitational parameter of the central body
// Returned (function value):
//            position and velocity after t
//
// Orbits within about 2.56 degrees of the reference plane are converted in a
// frame turned a quarter turn about x, where their node is defined.
//
// Out of domain: zero angular momentum or a parabola gives a non-finite state.
StateVector propagateTwoBody(const Vector3& r0, const Vector3& v0, double t, double mu);

}  // namespace varnoke
