#pragma once

#include "varnoke/astro/vector.h"

namespace varnoke {

// Heliocentric state of a body on a fixed two-body ellipse about the Sun.
//
// Given:
//   mjd2000    epoch of the wanted state (days from Julian date 2451544.5)
//   epochMjd   Modified Julian Date at which the elements hold
//   elements   a (AU), e, i, raan, argument of pericentre, mean anomaly at
//              epochMjd (the last four in degrees); a > 0, 0 <= e < 1
// Returned (function value):
//              position (km) and velocity (km/s)
//
// The time since the elements' epoch is formed from Julian dates,
// (mjd2000 + 2451544.5) - (epochMjd + 2400000.5), as the body's tables
// give them.
//
// Out of domain: e > 1 or a <= 0 yields a NaN state.
StateVector customBodyEphemeris(double mjd2000, double epochMjd, const double elements[6]);

}  // namespace varnoke
