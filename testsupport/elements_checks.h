#pragma once

// Helpers of the ephemeris tests (and of others): the elements of an elliptic
// two-body state recovered from its invariants, and the directions that
// given elements imply, both written independently of the library.

#include <cmath>

#include "testsupport/vector_checks.h"
#include "varnoke/astro/vector.h"

namespace varnoke::testsupport {

// What a state tells of its ellipse.
struct RecoveredOrbit {
  double a;            // from the energy v^2/2 - mu/r = -mu/(2a)
  double e;            // length of the eccentricity vector
  Vector3 normal;      // unit angular momentum
  Vector3 pericentre;  // unit eccentricity vector
  double meanAnomaly;  // E - e sin E in (-pi, pi], with e cos E = 1 - r/a and
                       // e sin E = (r . v) / sqrt(mu a)
};

inline RecoveredOrbit recoverOrbit(const Vector3& r, const Vector3& v, double mu) {
  RecoveredOrbit orbit;
  const double radius = norm(r);
  orbit.a = 1.0 / (2.0 / radius - dot(v, v) / mu);
  const Vector3 h = cross(r, v);
  orbit.normal = scaled(h, 1.0 / norm(h));
  const Vector3 vxh = cross(v, h);
  const Vector3 eVector{vxh.x / mu - r.x / radius, vxh.y / mu - r.y / radius,
                        vxh.z / mu - r.z / radius};
  orbit.e = norm(eVector);
  orbit.pericentre = scaled(eVector, 1.0 / orbit.e);
  const double eSinE = dot(r, v) / std::sqrt(mu * orbit.a);
  orbit.meanAnomaly = std::atan2(eSinE, 1.0 - radius / orbit.a) - eSinE;
  return orbit;
}

// Unit normal of the orbit plane for inclination i and node raan (rad).
inline Vector3 orbitNormal(double i, double raan) {
  return {std::sin(i) * std::sin(raan), -std::sin(i) * std::cos(raan), std::cos(i)};
}

// Unit vector towards pericentre: the node direction turned by w in the
// orbit plane.
inline Vector3 pericentreDirection(double i, double raan, double w) {
  return {std::cos(raan) * std::cos(w) - std::sin(raan) * std::sin(w) * std::cos(i),
          std::sin(raan) * std::cos(w) + std::cos(raan) * std::sin(w) * std::cos(i),
          std::sin(w) * std::sin(i)};
}

// Difference of two angles reduced to [-pi, pi].
inline double angleBetween(double first, double second) {
  return std::remainder(first - second, 2.0 * std::acos(-1.0));
}

}  // namespace varnoke::testsupport
