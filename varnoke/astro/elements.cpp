#include "varnoke/astro/elements.h"

#include <cmath>

#include "varnoke/astro/constants.h"

namespace varnoke {

namespace {

// Perifocal frame: x towards pericentre, y 90 degrees ahead in the orbit.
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
  const double k = 1.0 - e * cosE;
  return {a * (cosE - e), b * sinE, -n * a * sinE / k, n * b * cosE / k};
}

PerifocalState hyperbolaPerifocal(const OrbitalElements& el, double mu) {
  const double a = el.a;
  const double e = el.e;
  const double G = el.anomaly;
  const double b = -a * std::sqrt(e * e - 1.0);
  const double n = std::sqrt(-mu / (a * a * a));
  const double t = std::tan(G / 2.0 + quarterPi);
  const double tanG = std::tan(G);
  const double cosG = std::cos(G);
  const double D = e * (1.0 + tanG * tanG) - (t * t / 2.0 + 0.5) / t;
  return {a / cosG - e * a, b * tanG, n * a * tanG / (cosG * D), n * b / (cosG * cosG * D)};
}

// Rotates the perifocal state by raan, inclination and argument of
// pericentre into the reference frame.
void rotateToReference(const OrbitalElements& el, const PerifocalState& s, Vector3& position,
                       Vector3& velocity) {
  const double cO = std::cos(el.raan);
  const double sO = std::sin(el.raan);
  const double cw = std::cos(el.argPericentre);
  const double sw = std::sin(el.argPericentre);
  const double ci = std::cos(el.i);
  const double si = std::sin(el.i);

  const double r11 = cO * cw - sO * sw * ci;
  const double r12 = -cO * sw - sO * cw * ci;
  const double r21 = sO * cw + cO * sw * ci;
  const double r22 = -sO * sw + cO * cw * ci;
  const double r31 = sw * si;
  const double r32 = cw * si;

  position.x = r11 * s.x + r12 * s.y;
  position.y = r21 * s.x + r22 * s.y;
  position.z = r31 * s.x + r32 * s.y;
  velocity.x = r11 * s.vx + r12 * s.vy;
  velocity.y = r21 * s.vx + r22 * s.vy;
  velocity.z = r31 * s.vx + r32 * s.vy;
}

}  // namespace

void elementsToState(const OrbitalElements& el, Vector3& position, Vector3& velocity, double mu) {
  rotateToReference(el, ellipsePerifocal(el, mu), position, velocity);
}

void conicElementsToState(const OrbitalElements& el, double mu, Vector3& position,
                          Vector3& velocity) {
  const PerifocalState s = el.e < 1.0 ? ellipsePerifocal(el, mu) : hyperbolaPerifocal(el, mu);
  rotateToReference(el, s, position, velocity);
}

void stateToElements(const Vector3& position, const Vector3& velocity, double mu,
                     OrbitalElements& el) {
  const Vector3& r = position;
  const Vector3& v = velocity;

  Vector3 h;
  cross(r, v, h);
  const double p = dot(h, h) / mu;

  Vector3 node{-h.y, h.x, 0.0};
  unitVector(node, node);

  Vector3 vxh;
  cross(v, h, vxh);
  const double rLength = norm(r);
  const Vector3 eVec{vxh.x / mu - r.x / rLength, vxh.y / mu - r.y / rLength,
                     vxh.z / mu - r.z / rLength};

  const double s = dot(eVec, eVec);
  el.a = p / (1.0 - s);
  el.e = std::sqrt(s);
  const double e = el.e;

  el.i = std::acos(h.z / norm(h));

  el.argPericentre = std::acos(dot(node, eVec) / e);
  if (eVec.z < 0.0) el.argPericentre = twoPi - el.argPericentre;

  el.raan = std::acos(node.x);
  if (node.y < 0.0) el.raan = twoPi - el.raan;

  double nu = std::acos(dot(r, eVec) / (e * rLength));
  if (dot(r, v) < 0.0) nu = twoPi - nu;

  const double q = e < 1.0 ? 1.0 - e : e - 1.0;
  el.anomaly = 2.0 * std::atan(std::sqrt(q / (1.0 + e)) * std::tan(nu / 2.0));
}

}  // namespace varnoke
