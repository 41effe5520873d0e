#pragma once

#include "varnoke/astro/detail/lanes.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {
namespace detail {

// N decision vectors of one problem seen as one vector of lanes: the
// accessors of DecisionVectorView, each giving lane l from vector l. The
// views are the caller's, N of them, and must outlive this.
template <int N>
class LaneVectors {
 public:
  explicit LaneVectors(const DecisionVectorView* views) : views_(views) {}

  Lanes<N> departureEpoch() const {
    return gather([](DecisionVectorView x) { return x.departureEpoch(); });
  }
  Lanes<N> launchExcessSpeed() const {
    return gather([](DecisionVectorView x) { return x.launchExcessSpeed(); });
  }
  Lanes<N> launchU() const {
    return gather([](DecisionVectorView x) { return x.launchU(); });
  }
  Lanes<N> launchV() const {
    return gather([](DecisionVectorView x) { return x.launchV(); });
  }
  Lanes<N> legDuration(int i) const {
    return gather([i](DecisionVectorView x) { return x.legDuration(i); });
  }
  Lanes<N> manoeuvreFraction(int n, int i) const {
    return gather([n, i](DecisionVectorView x) { return x.manoeuvreFraction(n, i); });
  }
  Lanes<N> flybyRadiusFactor(int n, int k) const {
    return gather([n, k](DecisionVectorView x) { return x.flybyRadiusFactor(n, k); });
  }
  Lanes<N> flybyPlaneAngle(int n, int k) const {
    return gather([n, k](DecisionVectorView x) { return x.flybyPlaneAngle(n, k); });
  }
  Lanes<N> finalFlybyRadiusFactor(int n) const {
    return gather([n](DecisionVectorView x) { return x.finalFlybyRadiusFactor(n); });
  }
  Lanes<N> finalFlybyPlaneAngle(int n) const {
    return gather([n](DecisionVectorView x) { return x.finalFlybyPlaneAngle(n); });
  }

 private:
  template <class Entry>
  Lanes<N> gather(Entry entry) const {
    Lanes<N> values;
    for (int l = 0; l < N; ++l) values.v[l] = entry(views_[l]);
    return values;
  }

  const DecisionVectorView* views_;
};

}  // namespace detail
}  // namespace varnoke
