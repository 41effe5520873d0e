/*
 * Converts orbital elements to position and velocity and back. Going forward, an ellipse or
 * hyperbola formula gives the state in the orbit's own plane, and one shared rotation carries it
 * into the reference frame. Going back, the angular momentum, node and eccentricity vectors come
 * first, and the angles are read from their dot products and components.
 */
#include "varnoke/astro/elements.h"

#include <cmath>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/vector.h"

namespace varnoke {

namespace {

// A state in the perifocal frame: x towards pericentre, y 90 degrees ahead
// in the orbit.
struct PerifocalState {
  double x, y, vx, vy;
};

PerifocalState ellipsePerifocal(const OrbitalElements& el, double mu) {
  const double a = el.a;
  const double e = el.e;
  const double b = a * std::sqrt(1.0 - e * e);
  const double n = std::sqrt(mu / (a * a * a));
  const double cosE = std::cos(el.anomaly);
  const double sinE = std::sin(el.anomaly);
  // k is r / a, so n / k is the rate of E that both velocity components share.
  const double k = 1.0 - e * cosE;
  return {a * (cosE - e), b * sinE, -n * a * sinE / k, n * b * cosE / k};
}

PerifocalState hyperbolaPerifocal(const OrbitalElements& el, double mu) {
  const double a = el.a;
  const double e = el.e;
  const double G = el.anomaly;
  // a is negative here, so the minus sign makes b positive.
  const double b = -a * std::sqrt(e * e - 1.0);
  const double n = std::sqrt(-mu / (a * a * a));
  const double t = std::tan(G / 2.0 + quarterPi);
  const double tanG = std::tan(G);
  const double cosG = std::cos(G);
  // t equals exp(F), so the last term is cosh F = 1 / cos G. The whole is dM/dG, which turns n
  // into the rate of G; at G = 0 it is e - 1.
  const double denominator = e * (1.0 + tanG * tanG) - (t * t / 2.0 + 0.5) / t;
  return {a / cosG - e * a, b * tanG, n * a * tanG / (cosG * denominator),
          n * b / (cosG * cosG * denominator)};
}

// Rotates the perifocal state by raan, inclination and argument of
// pericentre into the reference frame.
StateVector rotateToReference(const OrbitalElements& el, const PerifocalState& s) {
  const double cO = std::cos(el.raan);
  const double sO = std::sin(el.raan);
  const double cw = std::cos(el.argPericentre);
  const double sw = std::sin(el.argPericentre);
  const double ci = std::cos(el.i);
  const double si = std::sin(el.i);

  // Only two columns of the rotation matrix are needed, because perifocal z is zero.
  const double r11 = cO * cw - sO * sw * ci;
  const double r12 = -cO * sw - sO * cw * ci;
  const double r21 = sO * cw + cO * sw * ci;
  const double r22 = -sO * sw + cO * cw * ci;
  const double r31 = sw * si;
  const double r32 = cw * si;

  return {{r11 * s.x + r12 * s.y, r21 * s.x + r22 * s.y, r31 * s.x + r32 * s.y},
          {r11 * s.vx + r12 * s.vy, r21 * s.vx + r22 * s.vy, r31 * s.vx + r32 * s.vy}};
}

}  // namespace

StateVector elementsToState(const OrbitalElements& el, double mu) {
  return rotateToReference(el, ellipsePerifocal(el, mu));
}

StateVector conicElementsToState(const OrbitalElements& el, double mu) {
  if (el.e < 1.0) return rotateToReference(el, ellipsePerifocal(el, mu));
  return rotateToReference(el, hyperbolaPerifocal(el, mu));
}

OrbitalElements stateToElements(const Vector3& r, const Vector3& v, double mu) {
  const Vector3 h = detail::cross(r, v);
  const double p = detail::dot(h, h) / mu;

  const Vector3 node = detail::unitVector({-h.y, h.x, 0.0});

  const Vector3 vxh = detail::cross(v, h);
  const double rLength = detail::norm(r);
  const Vector3 eVec{vxh.x / mu - r.x / rLength, vxh.y / mu - r.y / rLength,
                     vxh.z / mu - r.z / rLength};

  OrbitalElements el;
  const double s = detail::dot(eVec, eVec);
  el.a = p / (1.0 - s);
  el.e = std::sqrt(s);
  const double e = el.e;

  el.i = std::acos(h.z / detail::norm(h));

  el.argPericentre = std::acos(detail::dot(node, eVec) / e);
  // acos stops at pi. A pericentre below the reference plane lies past it, so 1.0 becomes about
  // 5.283.
  if (eVec.z < 0.0) el.argPericentre = twoPi - el.argPericentre;

  el.raan = std::acos(node.x);
  if (node.y < 0.0) el.raan = twoPi - el.raan;

  double nu = std::acos(detail::dot(r, eVec) / (e * rLength));
  // Past pi, tan(nu / 2) is negative, which makes the anomaly negative on approach.
  if (detail::dot(r, v) < 0.0) nu = twoPi - nu;

  // |1 - e| lets one half-angle formula give E or G. For e = 1.25 and nu = 90 degrees the root is
  // 1/3 and G about 0.6435.
  const double q = e < 1.0 ? 1.0 - e : e - 1.0;
  el.anomaly = 2.0 * std::atan(std::sqrt(q / (1.0 + e)) * std::tan(nu / 2.0));
  return el;
}

}  // namespace varnoke
