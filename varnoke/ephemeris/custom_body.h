#pragma once

#include "varnoke/astro/vector.h"

namespace varnoke {

// Heliocentric state of a body on a fixed two-body ellipse about the Sun.
//
// Given:
//   jd         Julian date of the wanted state
//   epochMjd   Modified Julian Date at which the elements hold
//   elements   a (AU), e, i, raan, argument of pericentre, mean anomaly at
//              epochMjd (the last four in degrees); a > 0, 0 <= e < 1
// Returned (arguments):
//   position   km, written in full
//   velocity   km/s, written in full
//
// Out of domain: e > 1 or a <= 0 yields a NaN state.
void customBodyEphemeris(double jd, double epochMjd, const double elements[6], Vector3& position,
                         Vector3& velocity);

}  // namespace varnoke
