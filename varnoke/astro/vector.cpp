/*
 * Gives the inline detail templates one out-of-line double entry point each, adding no checks of
 * its own.
 */
#include "varnoke/astro/vector.h"

#include "varnoke/astro/detail/vector.h"

namespace varnoke {

double norm(const Vector3& v) { return detail::magnitude(v); }

double dot(const Vector3& a, const Vector3& b) { return detail::scalarProduct(a, b); }

void cross(const Vector3& a, const Vector3& b, Vector3& out) { detail::vectorProduct(a, b, out); }

double unitVector(const Vector3& v, Vector3& out) { return detail::direction(v, out); }

// At x = -1e9 the root rounds to 1e9, the sum is 0 and the logarithm gives -inf.
double invSinh(double x) { return detail::invSinh(x); }

double invCosh(double x) { return detail::invCosh(x); }

}  // namespace varnoke
