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
//   longWay  non-zero for the transfer angle beyond pi
// Out of domain: x = 1 exactly gives NaN.
double lambertFlightTime(double x, double s, double c, int longWay);

// Two-body arc without complete revolutions from r1 to r2 in time t.
//
// Given:
//   r1, r2     start and end positions (km)
//   t          time of flight (s), > 0
//   mu         gravitational parameter (km^3/s^2)
//   longWay    0 the short way (angle below pi), any other value the long way
// Returned (arguments), each a distinct object:
//   vel1, vel2   velocities on the arc at r1 and r2 (km/s)
//   a            semi-major axis (km), negative for a hyperbola
//   p            parameter, the semi-latus rectum (km)
//   theta        transfer angle (rad), 2 pi minus the angle for the long way
//   iterations   secant steps taken
//
// A t that is not positive reports "ERROR in Lambert Solver: Negative Time
// in input." (to standard output unless a sink is set:
// varnoke/transfer/lambert_report.h) and writes no output at all. The secant
// iteration on ln(1 + x) stops when successive iterates differ by 1e-11 or
// less, when two residuals are equal, or at a NaN; failing those, after
// 1000000 steps, which only end points within about 3e-5 |r1| of each other
// reach: it then returns the latest iterate, unflagged but for iterations.
// Out of domain: collinear r1 and r2 give NaN velocities; a NaN t gives NaN
// results after one step.
void solveLambert(const Vector3& r1, const Vector3& r2, double t, double mu, int longWay,
                  Vector3& vel1, Vector3& vel2, double& a, double& p, double& theta,
                  int& iterations);

}  // namespace varnoke
