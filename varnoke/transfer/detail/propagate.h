#pragma once

#include "varnoke/astro/detail/elements.h"
#include "varnoke/astro/detail/kepler.h"
#include "varnoke/astro/detail/lanes.h"
#include "varnoke/astro/detail/vector.h"
#include "varnoke/transfer/propagate.h"

// propagateTwoBody over any lane type.
namespace varnoke {
namespace detail {

// (x, y, z) -> (x, z, -y) and its inverse (x, y, z) -> (x, -z, y).
template <class D>
BasicVector3<D> turnOutOfPlane(const BasicVector3<D>& u) {
  return {u.x, u.z, -u.y};
}
template <class D>
BasicVector3<D> turnBack(const BasicVector3<D>& u) {
  return {u.x, -u.z, u.y};
}

// The mean anomaly after t, for lanes that are all elliptic or all
// hyperbolic; mixed lanes take it one by one.
template <class D>
D meanAnomalyAfter(const BasicOrbitalElements<D>& el, const D& t, const D& mu) {
  const D a = el.a;
  const D e = el.e;
  const MaskOf<D> elliptic = e < 1.0;
  if (allOf(elliptic)) {
    const D E = el.anomaly;
    return sqrt(mu / (a * a * a)) * t + ellipticMeanAnomaly(E, e);
  }
  if (!anyOf(elliptic)) {
    const D G = el.anomaly;
    const D minusA = -a;
    return sqrt(mu / (minusA * minusA * minusA)) * t + hyperbolicMeanAnomaly(G, e);
  }
  D M;
  for (int l = 0; l < laneCount<D>; ++l) {
    const OrbitalElements one{lane(a, l), lane(e, l), 0.0, 0.0, 0.0, lane(el.anomaly, l)};
    setLane(M, l, meanAnomalyAfter(one, lane(t, l), lane(mu, l)));
  }
  return M;
}

template <class D>
void propagateTwoBodyKernel(const BasicVector3<D>& r0, const BasicVector3<D>& v0, const D& t,
                            const D& mu, BasicVector3<D>& r, BasicVector3<D>& v) {
  BasicVector3<D> rWork = r0;
  BasicVector3<D> vWork = v0;

  BasicVector3<D> h;
  vectorProduct(rWork, vWork, h);
  const D k = fabs(h.z) / magnitude(h);
  const MaskOf<D> turned = fabs(k - 1.0) < 0.001;
  rWork = select(turned, turnOutOfPlane(rWork), rWork);
  vWork = select(turned, turnOutOfPlane(vWork), vWork);

  BasicOrbitalElements<D> el;
  stateToElements(rWork, vWork, mu, el);
  el.anomaly = eccentricFromMean(meanAnomalyAfter(el, t, mu), el.e);

  conicElementsToState(el, mu, r, v);
  r = select(turned, turnBack(r), r);
  v = select(turned, turnBack(v), v);
}

// For several lanes; for one, argument-dependent lookup finds the library
// function itself.
template <int N>
void propagateTwoBody(const BasicVector3<Lanes<N>>& r0, const BasicVector3<Lanes<N>>& v0,
                      const Lanes<N>& t, const Lanes<N>& mu, BasicVector3<Lanes<N>>& r,
                      BasicVector3<Lanes<N>>& v) {
  propagateTwoBodyKernel(r0, v0, t, mu, r, v);
}

}  // namespace detail
}  // namespace varnoke
