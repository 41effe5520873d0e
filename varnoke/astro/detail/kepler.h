#pragma once

#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/lanes.h"
#include "varnoke/astro/kepler.h"

namespace varnoke {
namespace detail {

constexpr double newtonTolerance = 1e-13;
constexpr int newtonUpdateCap = 100;

template <class D>
D ellipticMeanAnomaly(const D& E, const D& e) {
  return E - e * sin(E);
}

template <class D>
D hyperbolicMeanAnomaly(const D& G, const D& e) {
  return e * tan(G) - log(tan(G / 2.0 + quarterPi));
}

// The bisection-safeguarded Newton iteration that finishes an elliptic
// solve whose plain Newton updates end unconverged (kepler.cpp).
double safeguardedEccentricAnomaly(double M, double e);

// Newton's iteration on E - e sin E = M from M + e cos M, each lane with
// its own updates: a lane that has converged keeps its value and is not
// updated again, while the others go on.
template <class D>
D newtonEccentricAnomaly(const D& M, const D& e) {
  D E = M + e * cos(M);
  MaskOf<D> running = true;
  for (int update = 0; update < newtonUpdateCap; ++update) {
    const D next = E - (ellipticMeanAnomaly(E, e) - M) / (1.0 - e * cos(E));
    const D step = fabs(E - next);
    E = select(running, next, E);
    running = running && step > newtonTolerance;  // false for a NaN step
    if (!anyOf(running)) return E;
  }
  // From this start value Newton can settle into a cycle at high
  // eccentricity; the safeguarded iteration always reaches the root.
  for (int l = 0; l < laneCount<D>; ++l) {
    if (lane(running, l)) setLane(E, l, safeguardedEccentricAnomaly(lane(M, l), lane(e, l)));
  }
  return E;
}

// eccentricFromMean for the kernels: the library function for one lane;
// for several, lanes that are all elliptic iterate together, and where a
// hyperbolic lane is among them each lane is solved alone.
inline double eccentricFromMean(double M, double e) { return varnoke::eccentricFromMean(M, e); }

template <int N>
Lanes<N> eccentricFromMean(const Lanes<N>& M, const Lanes<N>& e) {
  if (allOf(e < 1.0)) return newtonEccentricAnomaly(M, e);
  Lanes<N> E;
  for (int l = 0; l < N; ++l) setLane(E, l, varnoke::eccentricFromMean(lane(M, l), lane(e, l)));
  return E;
}

}  // namespace detail
}  // namespace varnoke
