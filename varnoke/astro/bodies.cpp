/*
 * Looks up constants and names by body code, checking the range before indexing, so that a code
 * outside a table gives NaN or a generic name.
 */
#include "varnoke/astro/bodies.h"

#include <limits>

namespace varnoke {

double tabulatedGravitationalParameter(BodyCode code) {
  if (code >= 0 && code < bodyMuCount) return bodyMu[code];
  return std::numeric_limits<double>::quiet_NaN();
}

double flybyBodyRadius(BodyCode code) {
  // The table starts at Mercury, so code 1 is at index 0.
  if (code >= 1 && code <= planetRadiusCount) return planetRadius[code - 1];
  return std::numeric_limits<double>::quiet_NaN();
}

const char* bodyName(BodyCode code) {
  static const char* const names[] = {"Sun",     "Mercury", "Venus",  "Earth",   "Mars",
                                      "Jupiter", "Saturn",  "Uranus", "Neptune", "Pluto"};
  if (code < 0) return "unknown body";
  // The names cover codes 0 to 9, so firstCustomBody must not exceed 10.
  if (code < firstCustomBody) return names[code];
  return "custom body";
}

}  // namespace varnoke
