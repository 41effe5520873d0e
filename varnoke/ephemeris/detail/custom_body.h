/*
 * Evaluates the single-date function's steps with the date as a template type, so that one body is
 * computed at several dates together. The size and mean motion are plain doubles shared by the
 * lanes; the time, the anomalies and the state vary by lane. Both overloads take the same argument
 * order: Lanes go to the kernel, a double to the library function.
 */
#pragma once

#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/elements.h"
#include "varnoke/astro/detail/kepler.h"
#include "varnoke/astro/detail/lanes.h"
#include "varnoke/ephemeris/custom_body.h"

// customBodyEphemeris over any lane type: one body, several dates.
namespace varnoke {
namespace detail {

template <class D>
void customBodyEphemerisKernel(const D& mjd2000, double epochMjd, const double elements[6],
                               BasicVector3<D>& position, BasicVector3<D>& velocity) {
  const double degree = pi / degreesPerHalfTurn;

  const double a = elements[0] * auKm;
  const D jd = mjd2000 + mjd2000JdOffset;
  // With epochMjd 54000 and mjd2000 2456 both Julian dates are 2454000.5, so that lane's dt is 0.
  const D dt = (jd - (epochMjd + mjdJdOffset)) * secondsPerDay;
  const double n = std::sqrt(sunMu / (a * a * a));
  const D M = fmod(n * dt + elements[5] / degreesPerHalfTurn * pi, twoPi);

  BasicOrbitalElements<D> el;
  el.a = a;
  el.e = elements[1];
  el.i = elements[2] * degree;
  el.raan = elements[3] * degree;
  el.argPericentre = elements[4] * degree;
  el.anomaly = eccentricFromMean(M, el.e);
  elementsToState(el, position, velocity, D(sunMu));
}

// For several lanes; for one, argument-dependent lookup finds the library
// function itself.
template <int N>
void customBodyEphemeris(const Lanes<N>& mjd2000, double epochMjd, const double elements[6],
                         BasicVector3<Lanes<N>>& position, BasicVector3<Lanes<N>>& velocity) {
  customBodyEphemerisKernel(mjd2000, epochMjd, elements, position, velocity);
}

inline void customBodyEphemeris(double mjd2000, double epochMjd, const double elements[6],
                                Vector3& position, Vector3& velocity) {
  // The qualifier is needed: within detail the plain name finds the five-argument overloads, which
  // hide the three-argument function.
  const StateVector state = varnoke::customBodyEphemeris(mjd2000, epochMjd, elements);
  position = state.position;
  velocity = state.velocity;
}

}  // namespace detail
}  // namespace varnoke
