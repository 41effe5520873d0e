/*
 * Turns a state into orbital elements, advances only the anomaly and turns the elements back into
 * a state. Mean anomaly grows linearly with time, so the step goes through it, then Kepler's
 * equation gives the new anomaly. A nearly planar orbit makes the whole trip in a turned frame,
 * and the result is turned back last.
 */
#include "varnoke/transfer/propagate.h"

#include <cmath>

#include "varnoke/astro/detail/vector.h"
#include "varnoke/astro/elements.h"
#include "varnoke/astro/kepler.h"

namespace varnoke {

namespace {

// (x, y, z) -> (x, z, -y) and its inverse (x, y, z) -> (x, -z, y).
Vector3 turnOutOfPlane(const Vector3& u) { return {u.x, u.z, -u.y}; }
Vector3 turnBack(const Vector3& u) { return {u.x, -u.z, u.y}; }

double meanAnomalyAfter(const OrbitalElements& el, double t, double mu) {
  const double a = el.a;
  const double e = el.e;
  if (e < 1.0) return std::sqrt(mu / (a * a * a)) * t + ellipticMeanAnomaly(el.anomaly, e);
  // A hyperbola has negative a, so the root needs -a.
  const double minusA = -a;
  return std::sqrt(mu / (minusA * minusA * minusA)) * t + hyperbolicMeanAnomaly(el.anomaly, e);
}

}  // namespace

StateVector propagateTwoBody(const Vector3& r0, const Vector3& v0, double t, double mu) {
  const Vector3 h = detail::cross(r0, v0);
  // The absolute value makes planar retrograde orbits, with h.z negative, turn as well.
  const double k = std::fabs(h.z) / detail::norm(h);
  const bool turned = std::fabs(k - 1.0) < 0.001;

  OrbitalElements el = turned ? stateToElements(turnOutOfPlane(r0), turnOutOfPlane(v0), mu)
                              : stateToElements(r0, v0, mu);
  el.anomaly = eccentricFromMean(meanAnomalyAfter(el, t, mu), el.e);

  const StateVector state = conicElementsToState(el, mu);
  if (!turned) return state;
  return {turnBack(state.position), turnBack(state.velocity)};
}

}  // namespace varnoke
