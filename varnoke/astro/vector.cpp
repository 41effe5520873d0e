/*
 * Forwards each public vector helper to its detail namespace counterpart, so callers of these
 * functions run arithmetic compiled with the library's flags, not their own.
 */
#include "varnoke/astro/vector.h"

#include "varnoke/astro/detail/vector.h"

namespace varnoke {

double norm(const Vector3& v) { return detail::norm(v); }

double dot(const Vector3& a, const Vector3& b) { return detail::dot(a, b); }

Vector3 cross(const Vector3& a, const Vector3& b) { return detail::cross(a, b); }

Vector3 unitVector(const Vector3& v) { return detail::unitVector(v); }

double invSinh(double x) { return detail::invSinh(x); }

double invCosh(double x) { return detail::invCosh(x); }

}  // namespace varnoke
