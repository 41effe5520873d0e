#pragma once

// Shared by the transfer tests (and others): a numerical reference for two-body
// motion that owns no conic formulas.

#include "testsupport/vector_checks.h"
#include "varnoke/astro/vector.h"

namespace varnoke::testsupport {

// u + k w.
inline Vector3 plus(const Vector3& u, const Vector3& w, double k) {
  return {u.x + k * w.x, u.y + k * w.y, u.z + k * w.z};
}

// Gravitational acceleration -mu r / |r|^3.
inline Vector3 gravity(const Vector3& r, double mu) {
  const double length = norm(r);
  const double k = -mu / (length * length * length);
  return {k * r.x, k * r.y, k * r.z};
}

// Integrates r'' = -mu r / |r|^3 over t with classical fourth-order
// Runge-Kutta in `steps` equal steps (t may be negative); r and v are
// updated in place.
inline void integrateTwoBody(Vector3& r, Vector3& v, double t, double mu, int steps) {
  const double h = t / steps;
  for (int n = 0; n < steps; ++n) {
    const Vector3 k1r = v;
    const Vector3 k1v = gravity(r, mu);
    const Vector3 k2r = plus(v, k1v, h / 2);
    const Vector3 k2v = gravity(plus(r, k1r, h / 2), mu);
    const Vector3 k3r = plus(v, k2v, h / 2);
    const Vector3 k3v = gravity(plus(r, k2r, h / 2), mu);
    const Vector3 k4r = plus(v, k3v, h);
    const Vector3 k4v = gravity(plus(r, k3r, h), mu);
    r = {r.x + h / 6 * (k1r.x + 2 * k2r.x + 2 * k3r.x + k4r.x),
         r.y + h / 6 * (k1r.y + 2 * k2r.y + 2 * k3r.y + k4r.y),
         r.z + h / 6 * (k1r.z + 2 * k2r.z + 2 * k3r.z + k4r.z)};
    v = {v.x + h / 6 * (k1v.x + 2 * k2v.x + 2 * k3v.x + k4v.x),
         v.y + h / 6 * (k1v.y + 2 * k2v.y + 2 * k3v.y + k4v.y),
         v.z + h / 6 * (k1v.z + 2 * k2v.z + 2 * k3v.z + k4v.z)};
  }
}

}  // namespace varnoke::testsupport
