#pragma once

#include "varnoke/astro/constants.h"

namespace varnoke {

// Gravitational parameter of a body in the table.
//
// Given:
//   code   body code, 0 (Sun) to 8 (Neptune)
// Returned (function value):
//          mu (km^3/s^2), bodyMu[code]
//
// Out of domain: every other code, the custom bodies included, gives NaN.
double tabulatedGravitationalParameter(BodyCode code);

// Radius of a body that can be flown by.
//
// Given:
//   code   body code, 1 (Mercury) to 6 (Saturn)
// Returned (function value):
//          radius (km)
//
// Out of domain: every other code gives NaN, so that a flyby of a body
// without a radius evaluates to NaN.
double flybyBodyRadius(BodyCode code);

// Name of a body for people.
//
// Given:
//   code   body code
// Returned (function value):
//          "Sun", "Mercury" ... "Pluto" for codes 0 to 9, "custom body" for
//          codes 10 and up
//
// Out of domain: negative codes give "unknown body".
const char* bodyName(BodyCode code);

}  // namespace varnoke
