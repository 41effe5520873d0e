#pragma once

#include "varnoke/astro/vector.h"

namespace varnoke {

// Dimensionless time of flight of the conic that x selects among those
// through two points with chord c and semi-perimeter s (units of the first
// point's distance R and the time R / sqrt(mu / R)).
//
// Given:
//   x        -1 < x < 1 an ellipse (x = cos(alpha/2)), x > 1 a hyperbola
//   s, c     semi-perimeter and chord
//   longWay  true for the transfer angle beyond pi
// Returned (function value):
//            the time of flight
//
// Out of domain: x = 1 exactly gives NaN.
double lambertFlightTime(double x, double s, double c, bool longWay);

// Why the secant iteration of solveLambert stopped.
enum class LambertStop {
  converged,        // successive iterates within 1e-11, or a NaN iterate
  equalResiduals,   // two equal residuals, from which no secant step follows
  stepCap,          // 1000000 steps without either
  nonPositiveTime,  // t <= 0: nothing was solved
};

// A two-body arc from r1 to r2, as solveLambert found it.
struct LambertArc {
  Vector3 v1;        // velocity at r1 (km/s)
  Vector3 v2;        // velocity at r2 (km/s)
  double a;          // semi-major axis (km), negative for a hyperbola
  double p;          // parameter, the semi-latus rectum (km)
  double theta;      // transfer angle (rad), 2 pi minus the angle for the long way
  int iterations;    // secant steps taken
  LambertStop stop;  // why the iteration ended
};

// Two-body arc without complete revolutions from r1 to r2 in time t.
//
// Given:
//   r1, r2     start and end positions (km)
//   t          time of flight (s), > 0
//   mu         gravitational parameter (km^3/s^2)
//   longWay    false the short way (angle below pi), true the long way
// Returned (function value):
//              the arc; see LambertArc and LambertStop
//
// The secant iteration on ln(1 + x) stops when successive iterates differ
// by 1e-11 or less, when two residuals are equal, or at a NaN; failing
// those, after 1000000 steps, which only end points within about 3e-5 |r1|
// of each other reach: the arc then holds the latest iterate's conic, with
// stop = stepCap.
//
// Out of domain: a t that is not positive reports "ERROR in Lambert Solver:
// Negative Time in input." (to standard output unless a sink is set:
// varnoke/transfer/lambert_report.h) and returns an arc of NaN (iterations
// 0, stop = nonPositiveTime). Collinear r1 and r2 give NaN velocities; a NaN
// t gives NaN results after one step.
LambertArc solveLambert(const Vector3& r1, const Vector3& r2, double t, double mu, bool longWay);

}  // namespace varnoke
