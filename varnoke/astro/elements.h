#pragma once

#include "varnoke/astro/vector.h"

namespace varnoke {

// Classical elements of a two-body conic, angles in radians.
struct OrbitalElements {
  double a;              // semi-major axis, length unit of mu; < 0 for a hyperbola
  double e;              // eccentricity
  double i;              // inclination
  double raan;           // right ascension of the ascending node
  double argPericentre;  // argument of pericentre
  double anomaly;        // e < 1: eccentric anomaly E; e >= 1: Gudermannian G
};

// State on an ellipse from its elements.
//
// Given:
//   el       elements with 0 <= e < 1; anomaly is the eccentric anomaly
//   mu       gravitational parameter, units consistent with el.a
// Returned (function value):
//            position and velocity in the reference frame
//
// Out of domain: e >= 1 gives NaN (square root of 1 - e^2).
StateVector elementsToState(const OrbitalElements& el, double mu);

// State on an ellipse (e < 1) or a hyperbola (any other e, NaN included)
// from its elements.
//
// Given:
//   el       elements; for a hyperbola a < 0 and anomaly is the
//            Gudermannian anomaly G, tan G = sinh F
//   mu       gravitational parameter, units consistent with el.a
// Returned (function value):
//            position and velocity in the reference frame
//
// Out of domain: e >= 1 with a > 0 gives a NaN velocity.
StateVector conicElementsToState(const OrbitalElements& el, double mu);

// Elements of the conic through a state.
//
// Given:
//   position, velocity   the state
//   mu                   gravitational parameter
// Returned (function value):
//   all six elements: a = p / (1 - e^2) (negative for a hyperbola), i in
//   [0, pi], raan and argPericentre in [0, 2 pi], anomaly negative while the
//   body moves towards pericentre
//
// Out of domain: an equatorial state gives NaN raan and argPericentre; e = 0
// gives NaN argPericentre and anomaly; e = 1 gives an infinite a; an acos
// argument that rounding pushes past +-1 gives NaN for that angle.
OrbitalElements stateToElements(const Vector3& position, const Vector3& velocity, double mu);

}  // namespace varnoke
