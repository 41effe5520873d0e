#pragma once

#include "varnoke/astro/constants.h"
#include "varnoke/astro/vector.h"

namespace varnoke {

// Heliocentric state of a planet from its mean elements, polynomials in
// time, with no perturbation added.
//
// Given:
//   mjd2000   epoch (days from Julian date 2451544.5)
//   code      1 (Mercury) to 9 (Pluto)
// Returned (function value):
//             position (km) and velocity (km/s)
//
// Mercury to Neptune use T = (mjd2000 + 36525) / 36525 Julian centuries;
// Pluto is a quintic fit in x = mjd2000 / 36525, whose eccentricity leaves
// [0, 1) far from x = 0 and then yields a NaN state.
//
// Out of domain: any other code yields a NaN state.
StateVector planetEphemeris(double mjd2000, BodyCode code);

}  // namespace varnoke
