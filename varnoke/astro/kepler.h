#pragma once

namespace varnoke {

// Mean anomaly of an ellipse from its eccentric anomaly.
//
// Given:
//   E    eccentric anomaly (rad)
//   e    eccentricity, 0 <= e < 1
// Returned (function value):
//        E - e sin E (rad)
//
// Out of domain: nothing is checked; NaN in gives NaN out.
double ellipticMeanAnomaly(double E, double e);

// Mean anomaly of a hyperbola from its Gudermannian angle.
//
// Given:
//   G    Gudermannian angle (rad), |G| < pi/2
//   e    eccentricity, > 1
// Returned (function value):
//        e tan G - ln(tan(G/2 + pi/4)) (rad)
//
// Out of domain: |G| >= pi/2 gives a NaN or infinite logarithm.
double hyperbolicMeanAnomaly(double G, double e);

// Anomaly from a mean anomaly, for either conic.
//
// Given:
//   M    mean anomaly (rad), any value; not reduced here
//   e    eccentricity
// Returned (function value):
//   e < 1: eccentric anomaly E with E - e sin E = M (Newton from M + e cos M,
//          to 1e-13 in at most 100 updates; should those end unconverged,
//          a bisection-safeguarded Newton on [M - |e|, M + |e|] finishes);
//   e >= 1 or NaN: Gudermannian angle x, |x| <= 1.570796316794895, with
//          e tan x - ln(tan(x/2 + pi/4)) = M, found by bisection mixed with
//          inverse quadratic interpolation to 1e-15; 0.0 where that root
//          lies outside this interval (|M| beyond about e 1.0e8).
//
// Out of domain: a NaN M in the elliptic branch gives NaN after one update.
double eccentricFromMean(double M, double e);

}  // namespace varnoke
