#include "varnoke/ephemeris/custom_body.h"

#include "varnoke/ephemeris/detail/custom_body.h"

namespace varnoke {

StateVector customBodyEphemeris(double mjd2000, double epochMjd, const double elements[6]) {
  StateVector state;
  detail::customBodyEphemerisKernel(mjd2000, epochMjd, elements, state.position, state.velocity);
  return state;
}

}  // namespace varnoke
