#pragma once

namespace varnoke {

// Mean anomaly of an ellipse from its eccentric anomaly: E - e sin E (rad).
double ellipticMeanAnomaly(double E, double e);

// Mean anomaly of a hyperbola from its Gudermannian angle G (rad):
// e tan G - ln(tan(G/2 + pi/4)).
double hyperbolicMeanAnomaly(double G, double e);

namespace ZeroFinder {

// A function of one variable with two parameters, for IntervalSolver.
class Function1D {
 public:
  virtual double evaluate(double x) = 0;

  void assignParameters(double first, double second) {
    coef1 = first;
    coef2 = second;
  }

  double coef1 = 0.0;
  double coef2 = 0.0;

 protected:
  // evaluate is the only virtual operation; function objects live in
  // automatic storage and are never deleted through this base.
  ~Function1D() = default;
};

// Root finder on a bracket: bisection mixed with inverse quadratic
// interpolation, to an absolute tolerance of 1e-15 in x.
class IntervalSolver {
 public:
  // The ends need not be ordered.
  IntervalSolver(double lowerEnd, double upperEnd) : lower(lowerEnd), upper(upperEnd) {}

  // Root of f between the ends; narrows lower and upper in place.
  //
  // Returned (function value):
  //   0.0 when f has the same sign at both ends (no root bracketed, ends
  //   left in constructor order); the end itself when f vanishes there;
  //   otherwise the root to 1e-15. At most 502 evaluations, then, if the
  //   bracket still holds a sign change, a plain bisection of it to 1e-15.
  //
  // Out of domain: a NaN product of the end values counts as a sign change;
  // a NaN value inside is on neither side.
  double solve(Function1D& f);

  double lower;
  double upper;
};

}  // namespace ZeroFinder

// Hyperbolic Kepler equation in the Gudermannian angle x:
// coef1 tan(x) - ln(tan(x/2 + pi/4)) - coef2, with coef1 = e and coef2 = M.
class CZF : public ZeroFinder::Function1D {
 public:
  double evaluate(double x) override;
};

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
//          e tan x - ln(tan(x/2 + pi/4)) = M; 0.0 where that root lies
//          outside this interval (|M| beyond about e 1.0e8).
//
// Out of domain: a NaN M in the elliptic branch gives NaN after one update.
double eccentricFromMean(double M, double e);

}  // namespace varnoke
