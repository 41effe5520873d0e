#pragma once

#include "varnoke/astro/constants.h"

namespace varnoke {

// Gravitational parameter (km^3/s^2) of a body in the table: codes 0 (Sun)
// to 8 (Neptune); NaN for every other code, the custom bodies included.
double tabulatedGravitationalParameter(BodyCode code);

// Radius (km) of a body that can be flown by: codes 1 to 6; NaN for every
// other code, so that a flyby of a body without a radius evaluates to NaN.
double flybyBodyRadius(BodyCode code);

// Name of a body for people: "Sun", "Mercury" ... "Pluto" for codes 0 to 9,
// "custom body" for codes 10 and up, "unknown body" for negative codes.
const char* bodyName(BodyCode code);

}  // namespace varnoke
