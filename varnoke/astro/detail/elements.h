/*
 * Converts between orbital elements and state vectors with formulas written once for double and
 * for lanes. Towards a state, position and velocity are found in the orbit's own plane, by the
 * ellipse or the hyperbola formulas, and then rotated by the three angles. The way back builds the
 * angular momentum, node and eccentricity vectors and reads the elements from their lengths,
 * components and products.
 */
#pragma once

#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/lanes.h"
#include "varnoke/astro/detail/vector.h"
#include "varnoke/astro/elements.h"

// The conversions of varnoke/astro/elements.h over any lane type. For one
// lane the kernels call the library functions themselves.
namespace varnoke {
namespace detail {

// Perifocal frame: x towards pericentre, y 90 degrees ahead in the orbit.
template <class D>
struct PerifocalState {
  D x, y, vx, vy;
};

// Differentiates the position through Kepler's equation, which gives dE/dt = n / k with k = r / a.
// For a = mu = 1, e = 0.6 and E = 0, b is 0.8 and k is 0.4, so x = 0.4 and vy = 2.
template <class D>
PerifocalState<D> ellipsePerifocal(const BasicOrbitalElements<D>& el, const D& mu) {
  const D a = el.a;
  const D e = el.e;
  const D b = a * sqrt(1.0 - e * e);
  const D n = sqrt(mu / (a * a * a));
  const D cosE = cos(el.anomaly);
  const D sinE = sin(el.anomaly);
  const D k = 1.0 - e * cosE;
  return {a * (cosE - e), b * sinE, -n * a * sinE / k, n * b * cosE / k};
}

template <class D>
PerifocalState<D> hyperbolaPerifocal(const BasicOrbitalElements<D>& el, const D& mu) {
  const D a = el.a;
  const D e = el.e;
  const D G = el.anomaly;
  // The minus signs here and in n make both roots real, since a < 0.
  const D b = -a * sqrt(e * e - 1.0);
  const D n = sqrt(-mu / (a * a * a));
  const D t = tan(G / 2.0 + quarterPi);
  const D tanG = tan(G);
  const D cosG = cos(G);
  // Derivative of the hyperbolic mean anomaly e tan G - log t with respect to G, so dG/dt = n /
  // denominator. With a = -1, mu = 1, e = 1.25 and G = 0 it is 0.25, and vy = 0.75 / 0.25 = 3.
  const D denominator = e * (1.0 + tanG * tanG) - (t * t / 2.0 + 0.5) / t;
  return {a / cosG - e * a, b * tanG, n * a * tanG / (cosG * denominator),
          n * b / (cosG * cosG * denominator)};
}

// Rotates the perifocal state by raan, inclination and argument of
// pericentre into the reference frame.
template <class D>
void rotateToReference(const BasicOrbitalElements<D>& el, const PerifocalState<D>& s,
                       BasicVector3<D>& position, BasicVector3<D>& velocity) {
  const D cO = cos(el.raan);
  const D sO = sin(el.raan);
  const D cw = cos(el.argPericentre);
  const D sw = sin(el.argPericentre);
  const D ci = cos(el.i);
  const D si = sin(el.i);

  // The first column is the pericentre direction, the second the direction 90 degrees ahead. The
  // third is left out because perifocal z is zero.
  const D r11 = cO * cw - sO * sw * ci;
  const D r12 = -cO * sw - sO * cw * ci;
  const D r21 = sO * cw + cO * sw * ci;
  const D r22 = -sO * sw + cO * cw * ci;
  const D r31 = sw * si;
  const D r32 = cw * si;

  position.x = r11 * s.x + r12 * s.y;
  position.y = r21 * s.x + r22 * s.y;
  position.z = r31 * s.x + r32 * s.y;
  velocity.x = r11 * s.vx + r12 * s.vy;
  velocity.y = r21 * s.vx + r22 * s.vy;
  velocity.z = r31 * s.vx + r32 * s.vy;
}

template <class D>
void elementsToStateKernel(const BasicOrbitalElements<D>& el, BasicVector3<D>& position,
                           BasicVector3<D>& velocity, const D& mu) {
  rotateToReference(el, ellipsePerifocal(el, mu), position, velocity);
}

// Lanes that are all elliptic or all hyperbolic go together; mixed lanes
// are converted one by one.
template <class D>
void conicElementsToStateKernel(const BasicOrbitalElements<D>& el, const D& mu,
                                BasicVector3<D>& position, BasicVector3<D>& velocity) {
  // A NaN eccentricity compares false and so counts as hyperbolic.
  const MaskOf<D> elliptic = el.e < 1.0;
  if (allOf(elliptic)) {
    rotateToReference(el, ellipsePerifocal(el, mu), position, velocity);
  } else if (!anyOf(elliptic)) {
    rotateToReference(el, hyperbolaPerifocal(el, mu), position, velocity);
  } else {
    // A single lane cannot get here, as allOf and anyOf agree for a bool. The scalar call below
    // therefore re-enters this kernel once at most, and gives each lane the bits of a single
    // evaluation.
    for (int l = 0; l < laneCount<D>; ++l) {
      const OrbitalElements one{lane(el.a, l),
                                lane(el.e, l),
                                lane(el.i, l),
                                lane(el.raan, l),
                                lane(el.argPericentre, l),
                                lane(el.anomaly, l)};
      Vector3 r;
      Vector3 v;
      varnoke::conicElementsToState(one, lane(mu, l), r, v);
      setLane(position, l, r);
      setLane(velocity, l, v);
    }
  }
}

template <class D>
void stateToElementsKernel(const BasicVector3<D>& position, const BasicVector3<D>& velocity,
                           const D& mu, BasicOrbitalElements<D>& el) {
  const BasicVector3<D>& r = position;
  const BasicVector3<D>& v = velocity;

  BasicVector3<D> h;
  vectorProduct(r, v, h);
  const D p = scalarProduct(h, h) / mu;

  BasicVector3<D> node{-h.y, h.x, D(0.0)};
  // Normalizing in place works because direction takes the length before it writes. An equatorial
  // orbit has h.x = h.y = 0, and the resulting 0 / 0 carries NaN into raan and argPericentre.
  direction(node, node);

  BasicVector3<D> vxh;
  vectorProduct(v, h, vxh);
  const D rLength = magnitude(r);
  const BasicVector3<D> eVec{vxh.x / mu - r.x / rLength, vxh.y / mu - r.y / rLength,
                             vxh.z / mu - r.z / rLength};

  // The squared eccentricity goes into a directly, without the rounding of a square root. For r =
  // (25, 0, 0), v = (0, 3.75, 5) and mu = 625, p = 39.0625 and s = 0.31640625, so a = 400/7.
  const D s = scalarProduct(eVec, eVec);
  el.a = p / (1.0 - s);
  el.e = sqrt(s);
  const D e = el.e;

  el.i = acos(h.z / magnitude(h));

  el.argPericentre = acos(scalarProduct(node, eVec) / e);
  // acos covers only [0, pi]; a pericentre below the reference plane lies in the other half turn.
  el.argPericentre = select(eVec.z < 0.0, twoPi - el.argPericentre, el.argPericentre);

  el.raan = acos(node.x);
  el.raan = select(node.y < 0.0, twoPi - el.raan, el.raan);

  D nu = acos(scalarProduct(r, eVec) / (e * rLength));
  // The strict comparison leaves nu at 0, not 2 pi, for a body exactly at pericentre.
  nu = select(scalarProduct(r, v) < 0.0, twoPi - nu, nu);

  const D q = select(e < 1.0, 1.0 - e, e - 1.0);
  // One formula serves both conics, as tan(G/2) = tanh(F/2). For nu above pi the tangent is
  // negative, and so is the anomaly: e = 0.6 and nu = 3 pi / 2 give 2 atan(-0.5), about -0.927.
  el.anomaly = 2.0 * atan(sqrt(q / (1.0 + e)) * tan(nu / 2.0));
}

// For several lanes; for one, argument-dependent lookup finds the library
// function itself.
template <int N>
void elementsToState(const BasicOrbitalElements<Lanes<N>>& el, BasicVector3<Lanes<N>>& position,
                     BasicVector3<Lanes<N>>& velocity, const Lanes<N>& mu) {
  elementsToStateKernel(el, position, velocity, mu);
}
template <int N>
void conicElementsToState(const BasicOrbitalElements<Lanes<N>>& el, const Lanes<N>& mu,
                          BasicVector3<Lanes<N>>& position, BasicVector3<Lanes<N>>& velocity) {
  conicElementsToStateKernel(el, mu, position, velocity);
}
// N cannot be deduced from double arguments, so these overloads never compete with the scalar
// functions.
template <int N>
void stateToElements(const BasicVector3<Lanes<N>>& position, const BasicVector3<Lanes<N>>& velocity,
                     const Lanes<N>& mu, BasicOrbitalElements<Lanes<N>>& el) {
  stateToElementsKernel(position, velocity, mu, el);
}

}  // namespace detail
}  // namespace varnoke
