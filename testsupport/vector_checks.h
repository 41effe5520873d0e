#pragma once

// Vector arithmetic and comparisons for tests, written out independently of
// the library so that expected values do not come from the code under test.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "varnoke/astro/vector.h"

namespace varnoke::testsupport {

inline Vector3 sum(const Vector3& u, const Vector3& w) { return {u.x + w.x, u.y + w.y, u.z + w.z}; }

inline Vector3 difference(const Vector3& u, const Vector3& w) {
  return {u.x - w.x, u.y - w.y, u.z - w.z};
}

inline Vector3 scaled(const Vector3& u, double k) { return {u.x * k, u.y * k, u.z * k}; }

inline double distance(const Vector3& u, const Vector3& w) { return norm(difference(u, w)); }

// True when every component is NaN.
inline bool allNaN(const Vector3& v) {
  return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z);
}

// Expects each component of actual to equal that of expected.
inline void expectVectorEq(const Vector3& actual, const Vector3& expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

// Expects each component of actual within tolerance of that of expected.
inline void expectVectorNear(const Vector3& actual, const Vector3& expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Expects |actual - expected| <= tolerance |expected|.
inline void expectRelativelyNear(const Vector3& actual, const Vector3& expected, double tolerance) {
  EXPECT_LE(distance(actual, expected), tolerance * norm(expected))
      << std::setprecision(17) << "actual (" << actual.x << ", " << actual.y << ", " << actual.z
      << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace varnoke::testsupport
