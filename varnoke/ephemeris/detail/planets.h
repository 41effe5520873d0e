#pragma once

#include <limits>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/elements.h"
#include "varnoke/astro/detail/kepler.h"
#include "varnoke/astro/detail/lanes.h"
#include "varnoke/ephemeris/planets.h"

// planetEphemeris over any lane type: one body code, several epochs.
namespace varnoke {
namespace detail {

// Mean elements as polynomials c0 + c1 t + ... in the time argument t:
// a in AU, e, and the angles i, raan, argument of pericentre and mean
// anomaly in degrees.
struct MeanElementFit {
  int degree;
  double a[6];
  double e[6];
  double i[6];
  double raan[6];
  double argPericentre[6];
  double meanAnomaly[6];
};

// The fit of a code from 1 to 9 (planets.cpp).
const MeanElementFit& meanElementFit(int code);

// c0 + c1 t + c2 t^2 + ..., summed left to right, each power the previous
// one times t.
template <class D>
D polynomial(const double c[6], int degree, const D& t) {
  D sum = c[0];
  D power = t;
  for (int k = 1; k <= degree; ++k, power *= t) sum += c[k] * power;
  return sum;
}

template <class D>
void planetEphemerisKernel(const D& mjd2000, int code, BasicVector3<D>& position,
                           BasicVector3<D>& velocity) {
  if (code < 1 || code > 9) {
    const D nan = std::numeric_limits<double>::quiet_NaN();
    position = {nan, nan, nan};
    velocity = {nan, nan, nan};
    return;
  }
  const bool pluto = code == 9;
  const MeanElementFit& fit = meanElementFit(code);
  const D t = pluto ? mjd2000 / daysPerCentury : (mjd2000 + daysPerCentury) / daysPerCentury;

  const double degree = pi / degreesPerHalfTurn;

  BasicOrbitalElements<D> el;
  el.a = polynomial(fit.a, fit.degree, t) * auKm;
  el.e = polynomial(fit.e, fit.degree, t);
  el.i = polynomial(fit.i, fit.degree, t) * degree;
  el.raan = polynomial(fit.raan, fit.degree, t) * degree;
  el.argPericentre = polynomial(fit.argPericentre, fit.degree, t) * degree;
  const D M = fmod(polynomial(fit.meanAnomaly, fit.degree, t) * degree, twoPi);
  el.anomaly = eccentricFromMean(M, el.e);
  elementsToState(el, position, velocity, D(sunMu));
}

// For several lanes; for one, argument-dependent lookup finds the library
// function itself.
template <int N>
void planetEphemeris(const Lanes<N>& mjd2000, int code, BasicVector3<Lanes<N>>& position,
                     BasicVector3<Lanes<N>>& velocity) {
  planetEphemerisKernel(mjd2000, code, position, velocity);
}

inline void planetEphemeris(double mjd2000, BodyCode code, Vector3& position, Vector3& velocity) {
  const StateVector state = varnoke::planetEphemeris(mjd2000, code);
  position = state.position;
  velocity = state.velocity;
}

}  // namespace detail
}  // namespace varnoke
