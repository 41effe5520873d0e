#pragma once

#include "varnoke/astro/vector.h"

namespace varnoke {

// Time for a body on a two-body orbit to reach a distance from the central
// body while moving outwards, in canonical units (mu = 1).
//
// Given:
//   r, v       state, in a length unit L and the speed unit sqrt(mu / L)
//   distance   target distance, in L
// Returned (function value):
//   the time in units of sqrt(L^3 / mu), passing through pericentre first
//   when the body moves inwards; 12.0 when |r| < distance does not hold
//   (NaN included); -1.0 when an ellipse's apocentre lies below distance.
//
// Out of domain: a parabola (e = 1) or a rounded acos argument beyond +-1
// gives NaN.
double timeToRadius(const Vector3& r, const Vector3& v, double distance);

}  // namespace varnoke
