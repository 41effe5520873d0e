#pragma once

namespace varnoke {

// A point or a velocity in the heliocentric Cartesian frame of the
// ephemerides: km or km/s, or dimensionless where a solver scales its units.
struct Vector3 {
  double x;
  double y;
  double z;
};

// Position and velocity of a body at one instant, in the frame and units
// of the function that returns it.
struct StateVector {
  Vector3 position;
  Vector3 velocity;
};

// The helpers below are defined in the library, not inline: compiled with
// the user's flags (say -mfma) their sums could be contracted and differ
// from the library's in the last bits.

// Euclidean length, summed from 0 in the order x, y, z.
//
// Given:
//   v    any vector
// Returned (function value):
//        sqrt(((0 + x x) + y y) + z z)
//
// Out of domain: NaN in gives NaN out; an overflowing square gives +inf.
double norm(const Vector3& v);

// Scalar product a . b, summed in the order x, y, z.
//
// Given:
//   a, b   any vectors
// Returned (function value):
//          (a.x b.x + a.y b.y) + a.z b.z
//
// Out of domain: NaN in gives NaN out.
double dot(const Vector3& a, const Vector3& b);

// Cross product a x b, a the left operand.
//
// Given:
//   a, b   any vectors
// Returned (function value):
//          (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x)
//
// Out of domain: NaN in gives NaN out.
Vector3 cross(const Vector3& a, const Vector3& b);

// Direction of v: three divisions by its length.
//
// Given:
//   v    any vector
// Returned (function value):
//        v / |v|, |v| as norm computes it
//
// Out of domain: the zero vector gives three NaN (0/0).
Vector3 unitVector(const Vector3& v);

// Inverse hyperbolic sine in its logarithmic form, log(sqrt(x x + 1) + x).
//
// Given:
//   x    >= 0
// Returned (function value):
//        asinh x
//
// Out of domain: for large negative x the sum cancels, so the form is not a
// general replacement for std::asinh; NaN in gives NaN out.
double invSinh(double x);

// Inverse hyperbolic cosine in its logarithmic form, log(sqrt(x x - 1) + x).
//
// Given:
//   x    >= 1
// Returned (function value):
//        acosh x
//
// Out of domain: |x| < 1 gives NaN (square root of a negative number).
double invCosh(double x);

}  // namespace varnoke
