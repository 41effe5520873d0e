#pragma once

namespace varnoke {

// Three Cartesian components of one number type. Vector3, of doubles, is
// what users see; the library also instantiates it over its lane types to
// carry several evaluations at once.
template <class Real>
struct BasicVector3 {
  Real x;
  Real y;
  Real z;
};

// A point or a velocity in the heliocentric Cartesian frame of the
// ephemerides: km or km/s, or dimensionless where a solver scales its units.
using Vector3 = BasicVector3<double>;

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
// Returned (function value):
//        (a.x b.x + a.y b.y) + a.z b.z
double dot(const Vector3& a, const Vector3& b);

// Cross product a x b, a the left operand.
//
// Returned (arguments):
//   out  a x b; must be a different object from a and from b, because later
//        components read the inputs after earlier ones are stored
void cross(const Vector3& a, const Vector3& b, Vector3& out);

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
double unitVector(const Vector3& v, Vector3& out);

// Inverse hyperbolic sine in its logarithmic form, log(sqrt(x x + 1) + x).
//
// Accurate for x >= 0, where every caller uses it; for large negative x the
// sum cancels, so the form is not a general replacement for std::asinh.
double invSinh(double x);

// Inverse hyperbolic cosine in its logarithmic form, log(sqrt(x x - 1) + x).
//
// Out of domain: |x| < 1 gives NaN (square root of a negative number).
double invCosh(double x);

}  // namespace varnoke
