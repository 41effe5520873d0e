#pragma once

// The bracketing root finder behind eccentricFromMean's hyperbolic branch
// (varnoke/astro/kepler.h), declared here for kepler.cpp and its tests.
namespace varnoke {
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

}  // namespace varnoke
