/*
 * Instantiates the lane kernels for plain double, which makes these functions the one-lane case.
 * The conic kernel also calls conicElementsToState from here, once per lane, when its lanes mix
 * ellipses and hyperbolas.
 */
#include "varnoke/astro/elements.h"

#include "varnoke/astro/detail/elements.h"

namespace varnoke {

void elementsToState(const OrbitalElements& el, Vector3& position, Vector3& velocity, double mu) {
  detail::elementsToStateKernel(el, position, velocity, mu);
}

void conicElementsToState(const OrbitalElements& el, double mu, Vector3& position,
                          Vector3& velocity) {
  detail::conicElementsToStateKernel(el, mu, position, velocity);
}

void stateToElements(const Vector3& position, const Vector3& velocity, double mu,
                     OrbitalElements& el) {
  detail::stateToElementsKernel(position, velocity, mu, el);
}

}  // namespace varnoke
