#pragma once

#include "varnoke/astro/vector.h"

namespace varnoke {

// Heliocentric state of a planet from its mean elements, polynomials in
// time, with no perturbation added.
//
// Given:
//   mjd2000   epoch (days from Julian date 2451544.5)
//   code      1 (Mercury) to 9 (Pluto)
// Returned (arguments):
//   position  km, written in full
//   velocity  km/s, written in full
//
// Mercury to Neptune use T = (mjd2000 + 36525) / 36525 Julian centuries;
// Pluto is a quintic fit in x = mjd2000 / 36525, whose eccentricity leaves
// [0, 1) far from x = 0 and then yields a NaN state.
// Out of domain: any other code yields a NaN state.
void planetEphemeris(double mjd2000, int code, Vector3& position, Vector3& velocity);

}  // namespace varnoke
