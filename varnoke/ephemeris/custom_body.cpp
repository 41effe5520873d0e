/*
 * Moves a body along a fixed ellipse: the mean anomaly grows linearly with time from its epoch
 * value, eccentricFromMean solves Kepler's equation for it, and elementsToState turns the elements
 * into the state.
 */
#include "varnoke/ephemeris/custom_body.h"

#include <cmath>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/elements.h"
#include "varnoke/astro/kepler.h"

namespace varnoke {

StateVector customBodyEphemeris(double mjd2000, double epochMjd, const double elements[6]) {
  const double degree = pi / degreesPerHalfTurn;

  const double a = elements[0] * auKm;
  const double jd = mjd2000 + mjd2000JdOffset;
  const double dt = (jd - (epochMjd + mjdJdOffset)) * secondsPerDay;
  const double n = std::sqrt(sunMu / (a * a * a));
  // fmod keeps the sign of its dividend, so ten days before an epoch with zero mean anomaly M
  // stays negative.
  const double M = std::fmod(n * dt + elements[5] / degreesPerHalfTurn * pi, twoPi);

  OrbitalElements el;
  el.a = a;
  el.e = elements[1];
  el.i = elements[2] * degree;
  el.raan = elements[3] * degree;
  el.argPericentre = elements[4] * degree;
  el.anomaly = eccentricFromMean(M, el.e);
  return elementsToState(el, sunMu);
}

}  // namespace varnoke
