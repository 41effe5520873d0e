/*
 * Implements propagateTwoBody by handing its arguments, unchecked and in the same order, to
 * detail::propagateTwoBodyKernel.
 */
#include "varnoke/transfer/propagate.h"

#include "varnoke/transfer/detail/propagate.h"

namespace varnoke {

void propagateTwoBody(const Vector3& r0, const Vector3& v0, double t, double mu, Vector3& r,
                      Vector3& v) {
  detail::propagateTwoBodyKernel(r0, v0, t, mu, r, v);
}

}  // namespace varnoke
