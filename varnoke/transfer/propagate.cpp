#include "varnoke/transfer/propagate.h"

#include <cmath>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/elements.h"
#include "varnoke/astro/kepler.h"

namespace varnoke {

namespace {

// (x, y, z) -> (x, z, -y) and its inverse (x, y, z) -> (x, -z, y).
Vector3 turnOutOfPlane(const Vector3& u) { return {u.x, u.z, -u.y}; }
Vector3 turnBack(const Vector3& u) { return {u.x, -u.z, u.y}; }

}  // namespace

void propagateTwoBody(const Vector3& r0, const Vector3& v0, double t, double mu, Vector3& r,
                      Vector3& v) {
  Vector3 rWork = r0;
  Vector3 vWork = v0;

  Vector3 h;
  cross(rWork, vWork, h);
  const double k = std::fabs(h.z) / norm(h);
  const bool turned = std::fabs(k - 1.0) < 0.001;
  if (turned) {
    rWork = turnOutOfPlane(rWork);
    vWork = turnOutOfPlane(vWork);
  }

  OrbitalElements el;
  stateToElements(rWork, vWork, mu, el);
  const double a = el.a;
  const double e = el.e;
  double M;
  if (e < 1.0) {
    const double E = el.anomaly;
    M = std::sqrt(mu / (a * a * a)) * t + ellipticMeanAnomaly(E, e);
  } else {
    const double G = el.anomaly;
    const double minusA = -a;
    M = std::sqrt(mu / (minusA * minusA * minusA)) * t + hyperbolicMeanAnomaly(G, e);
  }
  el.anomaly = eccentricFromMean(M, e);

  conicElementsToState(el, mu, r, v);
  if (turned) {
    r = turnBack(r);
    v = turnBack(v);
  }
}

}  // namespace varnoke
