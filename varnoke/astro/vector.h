#pragma once

#include <cmath>

namespace varnoke {

// A point or a velocity in the heliocentric Cartesian frame of the
// ephemerides: km or km/s, or dimensionless where a solver scales its units.
struct Vector3 {
  double x;
  double y;
  double z;
};

// Euclidean length, summed from 0 in the order x, y, z.
//
// Given:
//   v    any vector
// Returned (function value):
//        sqrt(((0 + x x) + y y) + z z)
//
// Out of domain: NaN in gives NaN out; an overflowing square gives +inf.
inline double norm(const Vector3& v) {
  double sum = 0.0;
  sum += v.x * v.x;
  sum += v.y * v.y;
  sum += v.z * v.z;
  return std::sqrt(sum);
}

// Scalar product a . b, summed in the order x, y, z.
//
// Returned (function value):
//        (a.x b.x + a.y b.y) + a.z b.z
inline double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Cross product a x b, a the left operand.
//
// Returned (arguments):
//   out  a x b; must be a different object from a and from b, because later
//        components read the inputs after earlier ones are stored
inline void cross(const Vector3& a, const Vector3& b, Vector3& out) {
  out.x = a.y * b.z - a.z * b.y;
  out.y = a.z * b.x - a.x * b.z;
  out.z = a.x * b.y - a.y * b.x;
}

// Direction of v: three divisions by its length.
//
// Given:
//   v    any vector
// Returned (arguments):
//   out  v / |v|; may be the same object as v
// Returned (function value):
//        |v|, as norm computes it
//
// Out of domain: the zero vector returns 0 and writes three NaN (0/0).
inline double unitVector(const Vector3& v, Vector3& out) {
  const double length = norm(v);
  out.x = v.x / length;
  out.y = v.y / length;
  out.z = v.z / length;
  return length;
}

// Inverse hyperbolic sine in its logarithmic form, log(sqrt(x x + 1) + x).
//
// Accurate for x >= 0, where every caller uses it; for large negative x the
// sum cancels, so the form is not a general replacement for std::asinh.
inline double invSinh(double x) { return std::log(std::sqrt(x * x + 1.0) + x); }

// Inverse hyperbolic cosine in its logarithmic form, log(sqrt(x x - 1) + x).
//
// Out of domain: |x| < 1 gives NaN (square root of a negative number).
inline double invCosh(double x) { return std::log(std::sqrt(x * x - 1.0) + x); }

}  // namespace varnoke
