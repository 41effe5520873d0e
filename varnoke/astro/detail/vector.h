#pragma once

#include <cmath>

#include "varnoke/astro/vector.h"

// The vector helpers of varnoke/astro/vector.h inline, for the library's
// kernels, which are built with -ffp-contract=off; the public functions
// call these, so there is one definition of each. Qualify the calls
// (detail::norm): argument-dependent lookup also finds the public ones.
namespace varnoke {
namespace detail {

inline double norm(const Vector3& v) {
  double sum = 0.0;
  sum += v.x * v.x;
  sum += v.y * v.y;
  sum += v.z * v.z;
  return std::sqrt(sum);
}

inline double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline Vector3 unitVector(const Vector3& v) {
  const double length = detail::norm(v);
  return {v.x / length, v.y / length, v.z / length};
}

inline double invSinh(double x) { return std::log(std::sqrt(x * x + 1.0) + x); }

inline double invCosh(double x) { return std::log(std::sqrt(x * x - 1.0) + x); }

}  // namespace detail
}  // namespace varnoke
