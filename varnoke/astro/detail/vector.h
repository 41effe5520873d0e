#pragma once

#include "varnoke/astro/detail/lanes.h"
#include "varnoke/astro/vector.h"

// The vector helpers of varnoke/astro/vector.h over any lane type, inline
// for the library's kernels (which are built with -ffp-contract=off), in the
// same order of operations. Named apart from the public functions, which
// argument-dependent lookup would otherwise prefer for Vector3.
namespace varnoke {
namespace detail {

template <class D>
D magnitude(const BasicVector3<D>& v) {
  D sum = 0.0;
  sum += v.x * v.x;
  sum += v.y * v.y;
  sum += v.z * v.z;
  return sqrt(sum);
}

template <class D>
D scalarProduct(const BasicVector3<D>& a, const BasicVector3<D>& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// out must be a different object from a and from b.
template <class D>
void vectorProduct(const BasicVector3<D>& a, const BasicVector3<D>& b, BasicVector3<D>& out) {
  out.x = a.y * b.z - a.z * b.y;
  out.y = a.z * b.x - a.x * b.z;
  out.z = a.x * b.y - a.y * b.x;
}

// out may be v; returns |v|.
template <class D>
D direction(const BasicVector3<D>& v, BasicVector3<D>& out) {
  const D length = magnitude(v);
  out.x = v.x / length;
  out.y = v.y / length;
  out.z = v.z / length;
  return length;
}

template <class D>
D invSinh(const D& x) {
  return log(sqrt(x * x + 1.0) + x);
}

template <class D>
D invCosh(const D& x) {
  return log(sqrt(x * x - 1.0) + x);
}

// Lane l of a vector, and the vector where the mask holds.
template <class D>
Vector3 lane(const BasicVector3<D>& v, int l) {
  return {lane(v.x, l), lane(v.y, l), lane(v.z, l)};
}
template <class D>
void setLane(BasicVector3<D>& v, int l, const Vector3& value) {
  setLane(v.x, l, value.x);
  setLane(v.y, l, value.y);
  setLane(v.z, l, value.z);
}
template <class D>
BasicVector3<D> select(const MaskOf<D>& m, const BasicVector3<D>& b, const BasicVector3<D>& c) {
  return {select(m, b.x, c.x), select(m, b.y, c.y), select(m, b.z, c.z)};
}

}  // namespace detail
}  // namespace varnoke
