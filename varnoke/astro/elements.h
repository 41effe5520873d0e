#pragma once

#include "varnoke/astro/vector.h"

namespace varnoke {

// Classical elements of a two-body conic, angles in radians (of doubles
// as OrbitalElements; the library also holds them in its lane types).
template <class Real>
struct BasicOrbitalElements {
  Real a;              // semi-major axis, length unit of mu; < 0 for a hyperbola
  Real e;              // eccentricity
  Real i;              // inclination
  Real raan;           // right ascension of the ascending node
  Real argPericentre;  // argument of pericentre
  Real anomaly;        // e < 1: eccentric anomaly E; e >= 1: Gudermannian G
};
using OrbitalElements = BasicOrbitalElements<double>;

// State on an ellipse from its elements.
//
// Given:
//   el       elements with 0 <= e < 1; anomaly is the eccentric anomaly
//   mu       gravitational parameter, units consistent with el.a
// Returned (arguments):
//   position, velocity   the state in the reference frame
//
// Out of domain: e >= 1 gives NaN (square root of 1 - e^2).
void elementsToState(const OrbitalElements& el, Vector3& position, Vector3& velocity, double mu);

// State on an ellipse (e < 1) or a hyperbola (any other e, NaN included)
// from its elements. For a hyperbola a < 0 and anomaly is the Gudermannian
// anomaly G, tan G = sinh F.
//
// Out of domain: e >= 1 with a > 0 gives a NaN velocity.
void conicElementsToState(const OrbitalElements& el, double mu, Vector3& position,
                          Vector3& velocity);

// Elements of the conic through a state.
//
// Given:
//   position, velocity   the state
//   mu                   gravitational parameter
// Returned (arguments):
//   el       all six fields: a = p / (1 - e^2) (negative for a hyperbola),
//            i in [0, pi], raan and argPericentre in [0, 2 pi], anomaly
//            negative while the body moves towards pericentre
//
// Out of domain: an equatorial state gives NaN raan and argPericentre; e = 0
// gives NaN argPericentre and anomaly; e = 1 gives an infinite a; an acos
// argument that rounding pushes past +-1 gives NaN for that angle.
void stateToElements(const Vector3& position, const Vector3& velocity, double mu,
                     OrbitalElements& el);

}  // namespace varnoke
