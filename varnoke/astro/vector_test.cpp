#include "varnoke/astro/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "testsupport/vector_checks.h"
#include "varnoke/astro/constants.h"

namespace varnoke {
namespace {

const double eps = std::numeric_limits<double>::epsilon();
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

using testsupport::expectVectorEq;

// Small integers: every square, sum and root below is exact.
struct NormCase {
  const char* name;
  Vector3 v;
  double expected;
};

const NormCase normCases[] = {
    {"zero", {0.0, 0.0, 0.0}, 0.0},
    {"pythagorean quadruple", {3.0, 4.0, 12.0}, 13.0},
    {"negative components", {-3.0, -4.0, -12.0}, 13.0},
    {"single axis", {0.0, -7.0, 0.0}, 7.0},
};

TEST(Norm, IsTheEuclideanLength) {
  for (const NormCase& c : normCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(norm(c.v), c.expected);
  }
}

TEST(Norm, OutOfDomainGivesNaNOrInfinity) {
  EXPECT_TRUE(std::isnan(norm({1.0, nan, 0.0})));
  EXPECT_EQ(norm({1e200, 0.0, 0.0}), inf);  // the square overflows
}

// Right-handed axes and small integers, so every product is exact.
struct CrossCase {
  const char* name;
  Vector3 a;
  Vector3 b;
  Vector3 expected;
};

const CrossCase crossCases[] = {
    {"x cross y", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"y cross x", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {"y cross z", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {"z cross x", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {"parallel", {1, 2, 3}, {2, 4, 6}, {0, 0, 0}},
    {"general", {1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    {"general swapped", {4, 5, 6}, {1, 2, 3}, {3, -6, 3}},
};

TEST(Cross, IsTheRightHandedProduct) {
  for (const CrossCase& c : crossCases) {
    SCOPED_TRACE(c.name);
    expectVectorEq(cross(c.a, c.b), c.expected);
  }
}

TEST(UnitVector, DividesByTheLength) {
  expectVectorEq(unitVector({0.0, 0.0, 2.0}), {0.0, 0.0, 1.0});
  // Length 13 is exact, so each component is one correctly rounded quotient.
  expectVectorEq(unitVector({3.0, 4.0, 12.0}), {3.0 / 13.0, 4.0 / 13.0, 12.0 / 13.0});
  expectVectorEq(unitVector({3.0, -4.0, 12.0}), {3.0 / 13.0, -4.0 / 13.0, 12.0 / 13.0});
}

TEST(UnitVector, ZeroVectorGivesNaN) {
  const Vector3 out = unitVector({0.0, 0.0, 0.0});
  EXPECT_TRUE(std::isnan(out.x));
  EXPECT_TRUE(std::isnan(out.y));
  EXPECT_TRUE(std::isnan(out.z));
}

TEST(InverseHyperbolic, ExactPoints) {
  EXPECT_EQ(invSinh(0.0), 0.0);
  EXPECT_EQ(invCosh(1.0), 0.0);
  // sqrt(0.75^2 + 1) = 1.25 and sqrt(1.25^2 - 1) = 0.75, both exact, so each
  // logarithm's argument is exactly 2.
  EXPECT_EQ(invSinh(0.75), std::log(2.0));
  EXPECT_EQ(invCosh(1.25), std::log(2.0));
}

TEST(InverseHyperbolic, InvertSinhAndCosh) {
  for (double t : {0.1, 1.0, 2.5, 10.0}) {
    SCOPED_TRACE(t);
    // The logarithm's argument, about e^t, carries four roundings of relative
    // size eps/2, which become an absolute error of 2 eps in t; the rounding of
    // sinh t or cosh t adds eps/2 relative, amplified by coth t <= 1.4 for the
    // cosine with t >= 1.
    EXPECT_NEAR(invSinh(std::sinh(t)), t, 4 * eps * (1 + t));
    if (t >= 1.0) {
      EXPECT_NEAR(invCosh(std::cosh(t)), t, 4 * eps * (1 + t));
    }
  }
}

TEST(InverseHyperbolic, InvCoshBelowOneIsNaN) {
  for (double x : {0.999, 0.5, 0.0, -0.5, -0.999}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(std::isnan(invCosh(x)));
  }
  EXPECT_TRUE(std::isnan(invSinh(nan)));
}

TEST(BodyTables, HoldTheTabulatedValues) {
  EXPECT_EQ(bodyMu[sun], sunMu);
  EXPECT_EQ(bodyMu[earth], 398601.19);
  EXPECT_EQ(bodyMu[mars], 42828.3);
  EXPECT_EQ(planetRadius[earth - 1], 6378.0);  // radii are stored from Mercury on
  EXPECT_EQ(planetRadius[mars - 1], 3397.0);
}

TEST(Constants, DerivedValuesMatchTheirDefinitions) {
  EXPECT_EQ(sunMuOverAu, sunMu / auKm);
  // Multiplying by a power of two is exact.
  const double pi = std::acos(-1.0);
  EXPECT_EQ(twoPi, 2.0 * pi);
  EXPECT_EQ(halfPi, pi / 2.0);
  EXPECT_EQ(quarterPi, pi / 4.0);
}

}  // namespace
}  // namespace varnoke
