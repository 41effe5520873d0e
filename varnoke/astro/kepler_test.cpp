#include "varnoke/astro/kepler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "varnoke/astro/detail/zero_finder.h"

namespace varnoke {
namespace {

const double eps = std::numeric_limits<double>::epsilon();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double quarterPi = 0.7853981633974483;
const double bound = 1.570796316794895;  // ends of the hyperbolic bracket

// Newton's iteration for E - e sin E = M written out from its definition:
// start at M + e cos M, at most 100 updates, stop once a step is not above
// 1e-13. Reports whether it stopped on the tolerance.
struct NewtonRun {
  double E;
  bool converged;
};

NewtonRun plainNewton(double meanAnomaly, double eccentricity) {
  // Read through volatile so that the compiler cannot fold sin and cos at
  // compile time, which could round differently from the run-time library.
  volatile double vM = meanAnomaly;
  volatile double ve = eccentricity;
  const double M = vM;
  const double e = ve;
  double E = M + e * std::cos(M);
  for (int update = 1; update <= 100; ++update) {
    const double next = E - (E - e * std::sin(E) - M) / (1.0 - e * std::cos(E));
    const double delta = std::fabs(E - next);
    E = next;
    if (!(delta > 1e-13)) return {E, true};
  }
  return {E, false};
}

// The bracketing iteration of IntervalSolver::solve written out from its
// definition, ending at its 500-iteration cap. Narrows lower and upper as the
// solver narrows its fields and reports whether the cap ended it.
struct IntervalRun {
  double x;
  bool capped;
};

IntervalRun plainIntervalSolve(ZeroFinder::Function1D& f, double& lower, double& upper) {
  const double tolerance = 1e-15;
  double fa = f.evaluate(lower);
  double fb = f.evaluate(upper);
  double x = (upper + lower) * 0.5;
  const double product = fa * fb;
  if (product > 0.0) return {0.0, false};
  if (product == 0.0) return {fa == 0.0 ? lower : upper, false};
  if (lower > upper) {
    std::swap(lower, upper);
    std::swap(fa, fb);
  }
  double& L = lower;
  double& R = upper;
  double fL = fa, fR = fb;
  const double sigma = fL > 0.0 ? 1.0 : -1.0;
  for (int iteration = 0; iteration < 500; ++iteration) {
    if (R - L < tolerance) return {(R + L) * 0.5, false};
    const double fx = f.evaluate(x);
    const bool onLeftSide = sigma * fx > 0.0;
    const bool onRightSide = sigma * fx < 0.0;
    if (x - L < tolerance) {
      if (!onLeftSide) return {x, false};
      L = x, fL = fx, x = (x + R) * 0.5;
      continue;
    }
    if (R - x < tolerance) {
      if (!onRightSide) return {x, false};
      R = x, fR = fx, x = (L + x) * 0.5;
      continue;
    }
    bool interpolate = sigma * fL > sigma * fx && sigma * fx > sigma * fR;
    const double D = (fL - fR) * (fL - fx) * (fR - fx);
    interpolate = interpolate && D != 0.0;
    double s = 0.0;
    if (interpolate) {
      s = fx * ((L - x) * fR * (fR - fx) - (R - x) * fL * (fL - fx)) / D;
      interpolate = L - x < s && s < R - x;
    }
    if (interpolate) {
      if (fx == 0.0) return {x, false};
      if (onLeftSide) L = x, fL = fx;
      if (onRightSide) R = x, fR = fx;
      x = x + s;
      continue;
    }
    if (onLeftSide) {
      L = x, fL = fx;
    } else {
      R = x, fR = fx;
    }
    x = (L + R) * 0.5;
  }
  return {x, true};
}

double ellipticResidual(double E, double e, double M) { return E - e * std::sin(E) - M; }

// Three roundings in the residual and one in E itself, each at most half an
// ulp of the largest term; 4 eps per unit of that term bounds them.
double ellipticTolerance(double E, double M) {
  return 4 * eps * std::max({std::fabs(E), std::fabs(M), 1.0});
}

// e sinh F - F - M at F = ln tan(x/2 + pi/4), the equation in the anomaly F
// that the Gudermannian angle x stands for.
double hyperbolicResidual(double x, double e, double M) {
  const double F = std::log(std::tan(x / 2 + quarterPi));
  return e * std::sinh(F) - F - M;
}

// The solver stops within 1e-15 of the root in x, and rounding x/2 + pi/4
// moves F by up to 2 sec x times an ulp; both scale with the residual's
// slope e sec^2 x - sec x. The residual's own roundings add a few ulps of its
// largest term.
double hyperbolicTolerance(double x, double e, double M) {
  const double sec = 1.0 / std::cos(x);
  const double slope = e * sec * sec - sec;
  const double largest = std::max({std::fabs(M), std::fabs(e * std::tan(x)), 1.0});
  return slope * (1e-15 + 2 * eps) + 8 * eps * largest;
}

// f(x) = coef1 (x - coef2), a line with its root at coef2; counts its calls.
class CountingLine : public ZeroFinder::Function1D {
 public:
  double evaluate(double x) override {
    ++evaluations;
    return coef1 * (x - coef2);
  }
  int evaluations = 0;
};

// Not a number everywhere.
class NaNFunction : public ZeroFinder::Function1D {
 public:
  double evaluate(double) override { return nan; }
};

// The hyperbolic Kepler function, counting its calls.
class CountingKepler : public CZF {
 public:
  double evaluate(double x) override {
    ++evaluations;
    return CZF::evaluate(x);
  }
  int evaluations = 0;
};

struct AnomalyCase {
  double M;
  double e;
};

// Ordinary ellipses on which Newton from M + e cos M meets its tolerance.
const AnomalyCase ellipticCases[] = {
    {1.0, 0.5},  {0.1, 0.1},  {3.0, 0.9},   {-2.0, 0.7},     {6.0, 0.3},
    {0.01, 0.6}, {2.5, 0.95}, {100.0, 0.2}, {-0.5, 0.00001}, {1e-8, 0.4},
};

TEST(EccentricFromMean, CircleReturnsTheMeanAnomaly) {
  // e = 0: the start value is M and the first update does not move it.
  for (double M : {0.0, 1.234, -3.0, 42.0}) {
    SCOPED_TRACE(M);
    EXPECT_EQ(eccentricFromMean(M, 0.0), M);
  }
}

TEST(EccentricFromMean, PericentreOfAHighlyEccentricEllipse) {
  // E = 0 is the only root of E - 0.99 sin E = 0; the iteration starts 0.99
  // away and stops within its tolerance.
  EXPECT_NEAR(eccentricFromMean(0.0, 0.99), 0.0, 1e-13);
}

TEST(EccentricFromMean, EllipseSolvesKeplersEquation) {
  for (const AnomalyCase& c : ellipticCases) {
    SCOPED_TRACE(testing::Message() << "M = " << c.M << ", e = " << c.e);
    const double E = eccentricFromMean(c.M, c.e);
    EXPECT_NEAR(ellipticResidual(E, c.e, c.M), 0.0, ellipticTolerance(E, c.M));
  }
}

// A grid over the ellipse, high eccentricities included.
const double gridEllipticE[] = {0.05, 0.3, 0.6, 0.9, 0.97, 0.995};
const double gridEllipticM[] = {-20.0, -3.0, -1.0, -0.1, 1e-6, 0.5, 2.0, 3.1, 5.0, 6.2, 50.0};

TEST(EccentricFromMean, KeepsNewtonsExactResultWhereItConverges) {
  for (double e : gridEllipticE) {
    for (double M : gridEllipticM) {
      SCOPED_TRACE(testing::Message() << "M = " << M << ", e = " << e);
      const NewtonRun plain = plainNewton(M, e);
      const double E = eccentricFromMean(M, e);
      if (plain.converged) {
        EXPECT_EQ(E, plain.E);
      } else {
        EXPECT_NEAR(ellipticResidual(E, e, M), 0.0, ellipticTolerance(E, M));
      }
    }
  }
}

TEST(EccentricFromMean, NewtonTwoCycleEndsAtTheRoot) {
  const double M = 5.6055;
  const double e = 0.855;
  // From M + e cos M plain Newton settles into a two-cycle away from the root.
  const NewtonRun plain = plainNewton(M, e);
  ASSERT_FALSE(plain.converged);
  ASSERT_NEAR(plain.E, 6.2809, 1e-4);

  const double E = eccentricFromMean(M, e);
  EXPECT_NEAR(E, 4.7511, 1e-4);
  EXPECT_NEAR(ellipticResidual(E, e, M), 0.0, ellipticTolerance(E, M));
}

TEST(EccentricFromMean, NaNMeanAnomalyOnAnEllipseGivesNaN) {
  EXPECT_TRUE(std::isnan(eccentricFromMean(nan, 0.5)));
}

const AnomalyCase hyperbolicCases[] = {
    {1.0, 1.5},   {1.0, 1.0},  {-2.0, 3.0},  {0.2, 1.05}, {10.0, 2.0},
    {100.0, 5.0}, {1e-3, 1.2}, {-50.0, 1.1}, {1e5, 10.0},
};

TEST(EccentricFromMean, HyperbolaSolvesKeplersEquation) {
  for (const AnomalyCase& c : hyperbolicCases) {
    SCOPED_TRACE(testing::Message() << "M = " << c.M << ", e = " << c.e);
    const double x = eccentricFromMean(c.M, c.e);
    EXPECT_LT(std::fabs(x), bound);
    EXPECT_NEAR(hyperbolicResidual(x, c.e, c.M), 0.0, hyperbolicTolerance(x, c.e, c.M));
  }
}

TEST(EccentricFromMean, ParabolicEccentricityTakesTheHyperbolicBranch) {
  // The elliptic root of E - sin E = 1 is about 1.9346, outside the
  // Gudermannian range; the hyperbolic one solves sinh F - F = 1.
  const double x = eccentricFromMean(1.0, 1.0);
  EXPECT_LT(x, bound);
  EXPECT_NEAR(hyperbolicResidual(x, 1.0, 1.0), 0.0, hyperbolicTolerance(x, 1.0, 1.0));
}

TEST(EccentricFromMean, HyperbolaAtPericentre) {
  EXPECT_LT(std::fabs(eccentricFromMean(0.0, 1.5)), 1e-15);
}

TEST(EccentricFromMean, MeanAnomalyBeyondTheBracketGivesZero) {
  // |CZF| at the ends is about e 1e8 - 19.1, so these have no sign change.
  EXPECT_EQ(eccentricFromMean(1e9, 1.5), 0.0);
  EXPECT_EQ(eccentricFromMean(-1e9, 1.5), 0.0);
}

TEST(EccentricFromMean, NaNEccentricityTakesTheHyperbolicBranch) {
  // Every value is NaN: the product of the end values counts as a sign
  // change, each NaN inside replaces the upper end, and the search halves
  // down onto the lower end.
  EXPECT_NEAR(eccentricFromMean(1.0, nan), -bound, 2e-15);
  EXPECT_NEAR(eccentricFromMean(nan, 1.5), -bound, 2e-15);
}

TEST(EccentricFromMean, CreepingInterpolationEndsAtTheRoot) {
  const double M = 0.0015290928413924003;
  const double e = 1.0009745751593904;

  CZF plainKepler;
  plainKepler.assignParameters(e, M);
  double lower = -bound;
  double upper = bound;
  const IntervalRun plain = plainIntervalSolve(plainKepler, lower, upper);
  ASSERT_TRUE(plain.capped);
  ASSERT_NEAR(plain.x, 1.4674, 1e-4);

  CountingKepler kepler;
  kepler.assignParameters(e, M);
  ZeroFinder::IntervalSolver solver(-bound, bound);
  const double x = solver.solve(kepler);
  EXPECT_GT(kepler.evaluations, 502);  // the capped iteration was finished
  EXPECT_NEAR(x, 0.198534, 1e-6);
  EXPECT_NEAR(hyperbolicResidual(x, e, M), 0.0, hyperbolicTolerance(x, e, M));
  EXPECT_EQ(eccentricFromMean(M, e), x);
}

// A grid over the hyperbola, from the parabolic limit to e = 100 and from
// tiny to large mean anomalies.
const double gridHyperbolicE[] = {1.0, 1.001, 1.01, 1.1, 1.5, 2.0, 5.0, 20.0, 100.0};
const double gridHyperbolicM[] = {-1e4, -100.0, -3.0, -0.5, -1e-3, 0.01,
                                  0.3,  1.0,    4.0,  30.0, 1e3,   1e6};

TEST(IntervalSolver, KeepsTheExactResultAndBracketWhereTheCapIsNotReached) {
  for (double e : gridHyperbolicE) {
    for (double M : gridHyperbolicM) {
      SCOPED_TRACE(testing::Message() << "M = " << M << ", e = " << e);
      CZF kepler;
      kepler.assignParameters(e, M);
      double lower = -bound;
      double upper = bound;
      const IntervalRun plain = plainIntervalSolve(kepler, lower, upper);
      ZeroFinder::IntervalSolver solver(-bound, bound);
      const double x = solver.solve(kepler);
      if (plain.capped) {
        EXPECT_NEAR(hyperbolicResidual(x, e, M), 0.0, hyperbolicTolerance(x, e, M));
      } else {
        EXPECT_EQ(x, plain.x);
        EXPECT_EQ(solver.lower, lower);
        EXPECT_EQ(solver.upper, upper);
      }
    }
  }
}

TEST(IntervalSolver, ReversedEndsGiveTheSameResult) {
  for (const AnomalyCase& c : hyperbolicCases) {
    SCOPED_TRACE(testing::Message() << "M = " << c.M << ", e = " << c.e);
    CZF kepler;
    kepler.assignParameters(c.e, c.M);
    ZeroFinder::IntervalSolver ordered(-bound, bound);
    ZeroFinder::IntervalSolver reversed(bound, -bound);
    EXPECT_EQ(reversed.solve(kepler), ordered.solve(kepler));
    EXPECT_LE(reversed.lower, reversed.upper);  // ordered once a root is bracketed
  }
}

TEST(IntervalSolver, FindsTheRootOfALine) {
  CountingLine line;
  line.assignParameters(2.0, 0.3);
  ZeroFinder::IntervalSolver solver(-1.0, 2.0);
  // A result lies within the 1e-15 tolerance of a bracket that holds the
  // root, plus an ulp of rounding.
  EXPECT_NEAR(solver.solve(line), 0.3, 1e-15 + eps);
  EXPECT_LE(line.evaluations, 502);
}

struct EndCase {
  const char* name;
  double first;     // end passed first to the constructor
  double second;    // end passed second
  double root;      // of the line through it
  double expected;  // the end returned
};

const EndCase rootAtAnEndCases[] = {
    {"at the lower end", -1.0, 2.0, -1.0, -1.0},
    {"at the upper end", -1.0, 2.0, 2.0, 2.0},
    {"at the first of reversed ends", 2.0, -1.0, 2.0, 2.0},
    {"at the second of reversed ends", 2.0, -1.0, -1.0, -1.0},
    {"at equal ends", 0.5, 0.5, 0.5, 0.5},
};

TEST(IntervalSolver, RootAtAnEndReturnsThatEndAfterTwoEvaluations) {
  for (const EndCase& c : rootAtAnEndCases) {
    SCOPED_TRACE(c.name);
    CountingLine line;
    line.assignParameters(1.0, c.root);
    ZeroFinder::IntervalSolver solver(c.first, c.second);
    EXPECT_EQ(solver.solve(line), c.expected);
    EXPECT_EQ(line.evaluations, 2);
  }
}

const EndCase noSignChangeCases[] = {
    {"root beyond the ends", -1.0, 2.0, 5.0, 0.0},
    {"root beyond reversed ends", 2.0, -1.0, -3.0, 0.0},
    {"equal ends off the root", 0.5, 0.5, 0.3, 0.0},
};

TEST(IntervalSolver, NoSignChangeReturnsZeroAndKeepsTheEnds) {
  for (const EndCase& c : noSignChangeCases) {
    SCOPED_TRACE(c.name);
    CountingLine line;
    line.assignParameters(1.0, c.root);
    ZeroFinder::IntervalSolver solver(c.first, c.second);
    EXPECT_EQ(solver.solve(line), 0.0);
    EXPECT_EQ(line.evaluations, 2);
    EXPECT_EQ(solver.lower, c.first);
    EXPECT_EQ(solver.upper, c.second);
  }
}

TEST(IntervalSolver, BracketNarrowerThanTheToleranceReturnsItsMidpoint) {
  // Ends 4 ulps apart (8.9e-16 < 1e-15) around a root one ulp above 1; the
  // midpoint 1 + 2 eps is exact.
  CountingLine line;
  line.assignParameters(1.0, 1.0 + eps);
  ZeroFinder::IntervalSolver solver(1.0, 1.0 + 4 * eps);
  EXPECT_EQ(solver.solve(line), 1.0 + 2 * eps);
  EXPECT_EQ(line.evaluations, 2);
}

TEST(IntervalSolver, NaNValuesCountAsASignChangeAndReplaceTheUpperEnd) {
  // Bisection towards the lower end until the trial point is within the
  // tolerance of it, where a NaN value ends the search.
  NaNFunction f;
  ZeroFinder::IntervalSolver solver(0.0, 1.0);
  const double x = solver.solve(f);
  EXPECT_GE(x, 0.0);
  EXPECT_LT(x, 1e-15);
}

}  // namespace
}  // namespace varnoke
