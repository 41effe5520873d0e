#pragma once

#include "varnoke/astro/vector.h"

namespace varnoke {

// Where a body on a two-body orbit stands with respect to a distance from
// the central body.
enum class RadiusOutcome {
  reached,         // inside the distance, and the orbit gets there moving outwards
  alreadyOutside,  // |r| < distance does not hold (a NaN |r| or distance included)
  neverReached,    // an ellipse whose apocentre lies below the distance
};

struct RadiusCrossing {
  RadiusOutcome outcome;
  // reached: the time until the distance; alreadyOutside: 12.0, a fixed
  // value that the time-to-distance objective counts as a time; neverReached:
  // NaN.
  double time;
};

// Time for a body on a two-body orbit to reach a distance from the central
// body while moving outwards, in canonical units (mu = 1).
//
// Given:
//   r, v       state, in a length unit L and the speed unit sqrt(mu / L)
//   distance   target distance, in L
// Returned (function value):
//   the outcome, and for reached the time in units of sqrt(L^3 / mu),
//   passing through pericentre first when the body moves inwards
//
// Out of domain: a parabola (e = 1) or a rounded acos argument beyond +-1
// gives outcome reached with a NaN time.
RadiusCrossing timeToRadius(const Vector3& r, const Vector3& v, double distance);

}  // namespace varnoke
