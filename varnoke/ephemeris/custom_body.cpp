/*
 * Runs the shared kernel on plain doubles, so a single date follows the same formula as several
 * lanes.
 */
#include "varnoke/ephemeris/custom_body.h"

#include "varnoke/ephemeris/detail/custom_body.h"

namespace varnoke {

void customBodyEphemeris(double jd, double epochMjd, const double elements[6], Vector3& position,
                         Vector3& velocity) {
  detail::customBodyEphemerisKernel(jd, epochMjd, elements, position, velocity);
}

}  // namespace varnoke
