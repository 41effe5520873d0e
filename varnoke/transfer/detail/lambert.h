#pragma once

#include <cmath>
#include <cstring>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/lanes.h"
#include "varnoke/astro/detail/vector.h"
#include "varnoke/transfer/lambert.h"

// solveLambert over any lane type: each lane runs its own secant
// iteration, with its own steps, stopping rules and cycle skipping.
namespace varnoke {
namespace detail {

// Starting points x = -+0.5233 of the secant iteration and their logarithmic
// variables ln(1 + x), taken from the literals.
constexpr double startX = 0.5233;
constexpr double lowerStartLog = 0.4767;
constexpr double upperStartLog = 1.5233;
constexpr double secantTolerance = 1e-11;

// End points very close together (chord below about 3e-5 of |r1|) with a
// time of flight between about 4e-6 and 0.02 time units make ln F an
// S-shaped curve of xi, around which the secant iterates can settle on a
// cycle that never meets the tolerance. In fuzz runs converging loops took
// at most 13 steps away from such geometries and up to 908936 steps on
// them, and none of 2692 loops still running after 1e6 steps converged by
// 1e7.
constexpr int maxSecantSteps = 1000000;

// The flight time from the conic's auxiliary angles alpha and beta and its
// semi-major axis a (scaled units); lanes of both signs of a take it one by
// one.
template <class D>
D flightTimeOfAngles(const D& a, const D& alpha, const D& beta) {
  const MaskOf<D> ellipse = a > 0.0;
  if (allOf(ellipse)) return (alpha - sin(alpha) - (beta - sin(beta))) * (sqrt(a) * a);
  if (!anyOf(ellipse)) return -((sinh(alpha) - alpha - (sinh(beta) - beta)) * (sqrt(-a) * a));
  D time;
  for (int l = 0; l < laneCount<D>; ++l) {
    setLane(time, l, flightTimeOfAngles(lane(a, l), lane(alpha, l), lane(beta, l)));
  }
  return time;
}

// The flight time of lambertFlightTime, handing back alpha and beta as
// well, for the solver to reuse; lanes on both sides of x = 1 take it one
// by one.
template <class D>
D flightTimeAndAngles(const D& x, const D& s, const D& c, const MaskOf<D>& longWay, D& alpha,
                      D& beta) {
  const D a = s * 0.5 / (1.0 - x * x);
  const MaskOf<D> ellipse = x < 1.0;
  if (allOf(ellipse)) {
    beta = 2.0 * asin(sqrt((s - c) / (2.0 * a)));
    beta = select(longWay, -beta, beta);
    alpha = 2.0 * acos(x);
  } else if (!anyOf(ellipse)) {
    alpha = 2.0 * invCosh(x);
    beta = 2.0 * invSinh(sqrt((s - c) / (-2.0 * a)));
    beta = select(longWay, -beta, beta);
  } else {
    D time;
    for (int l = 0; l < laneCount<D>; ++l) {
      double alphaOne;
      double betaOne;
      setLane(time, l,
              flightTimeAndAngles(lane(x, l), lane(s, l), lane(c, l), lane(longWay, l), alphaOne,
                                  betaOne));
      setLane(alpha, l, alphaOne);
      setLane(beta, l, betaOne);
    }
    return time;
  }
  return flightTimeOfAngles(a, alpha, beta);
}

// What the secant loop carries from one step to the next: the step is a
// fixed function of it. Compared bit for bit, so that -0 and 0 differ.
struct SecantState {
  double xi1, y1, xi2, y2;

  bool sameBitsAs(const SecantState& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
  }
};

// One lane's step count and Brent cycle detection. A loop that settles on a
// cycle repeats its state exactly, and one whose state repeats can never
// stop before the cap. Brent's cycle detection finds the repeat (and the
// period) within a few periods; whole periods up to the cap are then
// skipped, and the loop ends on the very state that stepping on to the cap
// would reach. A loop that ends before the cap never repeats a state, so it
// takes the same steps as without.
struct SecantCount {
  int steps = 0;
  SecantState saved{};
  int power = 1;
  int sinceSaved = 0;
  bool skipped = false;

  void start(const SecantState& state) { saved = state; }

  // After a step that did not meet the tolerance.
  void afterStep(const SecantState& now) {
    if (skipped) return;
    ++sinceSaved;
    if (now.sameBitsAs(saved)) {
      steps += (maxSecantSteps - steps) / sinceSaved * sinceSaved;
      skipped = true;
    } else if (sinceSaved == power) {
      saved = now;
      power *= 2;
      sinceSaved = 0;
    }
  }
};

// Scaled units: length R = |r1|, speed V = sqrt(mu / R), time R / V. The
// caller has checked that every lane's t is positive.
template <class D>
void solveLambertKernel(const BasicVector3<D>& r1, const BasicVector3<D>& r2, const D& t,
                        const D& mu, const MaskOf<D>& longWay, BasicVector3<D>& vel1,
                        BasicVector3<D>& vel2, D& a, D& p, D& theta, int* iterations,
                        LambertStop* stops) {
  constexpr int N = laneCount<D>;
  const D R = magnitude(r1);
  const D V = sqrt(mu / R);
  const BasicVector3<D> r1Hat{r1.x / R, r1.y / R, r1.z / R};
  const BasicVector3<D> r2n{r2.x / R, r2.y / R, r2.z / R};
  const D T = t / (R / V);
  const D rho = magnitude(r2n);

  D cosAngle = 0.0;
  cosAngle += r2n.x * r1Hat.x;
  cosAngle += r2n.y * r1Hat.y;
  cosAngle += r2n.z * r1Hat.z;
  theta = acos(cosAngle / rho);
  theta = select(longWay, twoPi - theta, theta);

  const D c = sqrt((rho - 2.0 * cos(theta)) * rho + 1.0);
  const D s = (rho + 1.0 + c) * 0.5;
  const D am = s * 0.5;
  const D lambda = cos(theta * 0.5) * sqrt(rho) / s;

  // Secant method on xi = ln(1 + x), residual ln F(x) - ln T, each lane
  // until its own stopping rule holds; a lane that has stopped keeps its
  // values.
  const D logT = log(T);
  D xi1 = std::log(lowerStartLog);
  D xi2 = std::log(upperStartLog);
  D alpha = 0.0;
  D beta = 0.0;
  D y1 = log(flightTimeAndAngles(D(-startX), s, c, longWay, alpha, beta)) - logT;
  D y2 = log(flightTimeAndAngles(D(startX), s, c, longWay, alpha, beta)) - logT;
  D xi = 0.0;
  D x = 0.0;
  SecantCount count[N];
  MaskOf<D> running = y1 != y2;
  for (int l = 0; l < N; ++l) {
    count[l].start({lane(xi1, l), lane(y1, l), lane(xi2, l), lane(y2, l)});
    stops[l] = LambertStop::equalResiduals;
  }
  while (anyOf(running)) {
    // A lane that has stopped evaluates its last point again, so that it
    // stays on the branch of its own conic and the others keep going
    // together; the result is dropped.
    const D xiNext = select(running, (y2 * xi1 - y1 * xi2) / (y2 - y1), xi);
    const D xNext = exp(xiNext) - 1.0;
    D alphaNext;
    D betaNext;
    const D yNext = log(flightTimeAndAngles(xNext, s, c, longWay, alphaNext, betaNext)) - logT;
    xi = select(running, xiNext, xi);
    xi1 = select(running, xi2, xi1);
    y1 = select(running, y2, y1);
    xi2 = select(running, xiNext, xi2);
    x = select(running, xNext, x);
    y2 = select(running, yNext, y2);
    alpha = select(running, alphaNext, alpha);
    beta = select(running, betaNext, beta);
    for (int l = 0; l < N; ++l) {
      if (!lane(running, l)) continue;
      SecantCount& lc = count[l];
      ++lc.steps;
      bool goOn = std::fabs(lane(xi1, l) - lane(xi, l)) > secantTolerance;
      if (!goOn) {
        stops[l] = LambertStop::converged;
      } else {
        lc.afterStep({lane(xi1, l), lane(y1, l), lane(xi2, l), lane(y2, l)});
        if (lane(y1, l) == lane(y2, l)) {
          goOn = false;
        } else if (lc.steps >= maxSecantSteps) {
          stops[l] = LambertStop::stepCap;
          goOn = false;
        }
      }
      setLane(running, l, goOn);
    }
  }
  for (int l = 0; l < N; ++l) iterations[l] = count[l].steps;

  // The last step formed alpha and beta of the final x from the same a,
  // (s - c) / (-2a) being the same double as (c - s) / (2a). Without a step
  // x is exp(0) - 1 = 0, the minimum-energy ellipse, whose angles are formed
  // here.
  MaskOf<D> noStep = false;
  for (int l = 0; l < N; ++l) setLane(noStep, l, count[l].steps == 0);
  if (anyOf(noStep)) {
    D alphaZero;
    D betaZero;
    flightTimeAndAngles(x, s, c, longWay, alphaZero, betaZero);
    alpha = select(noStep, alphaZero, alpha);
    beta = select(noStep, betaZero, beta);
  }
  a = am / (1.0 - x * x);

  const MaskOf<D> ellipse = x < 1.0;
  D eta2;
  if (allOf(ellipse)) {
    const D q = sin((alpha - beta) * 0.5);
    eta2 = 2.0 * a * (q * q) / s;
  } else if (!anyOf(ellipse)) {
    const D q = sinh((alpha - beta) * 0.5);
    eta2 = -2.0 * a * (q * q) / s;
  } else {
    const D qe = sin((alpha - beta) * 0.5);
    const D qh = sinh((alpha - beta) * 0.5);
    eta2 = select(ellipse, 2.0 * a * (qe * qe) / s, -2.0 * a * (qh * qh) / s);
  }
  const D eta = sqrt(eta2);

  const D halfAngleSine = sin(theta * 0.5);
  p = rho / (eta2 * am) * (halfAngleSine * halfAngleSine);

  const D sigma = 1.0 / (sqrt(am) * eta) * (2.0 * lambda * am - (eta * x + lambda));

  BasicVector3<D> normal;
  vectorProduct(r1Hat, r2n, normal);
  direction(normal, normal);
  normal = select(longWay, BasicVector3<D>{-normal.x, -normal.y, -normal.z}, normal);

  const D vt1 = sqrt(p);
  BasicVector3<D> u1;
  vectorProduct(normal, r1Hat, u1);
  vel1 = {u1.x * vt1 + r1Hat.x * sigma, u1.y * vt1 + r1Hat.y * sigma, u1.z * vt1 + r1Hat.z * sigma};

  const D vt2 = vt1 / rho;
  const D vr2 = (vt1 - vt2) / tan(theta * 0.5) - sigma;
  BasicVector3<D> r2Hat;
  direction(r2n, r2Hat);
  BasicVector3<D> u2;
  vectorProduct(normal, r2Hat, u2);
  vel2 = {r2n.x * vr2 / rho + u2.x * vt2, r2n.y * vr2 / rho + u2.y * vt2,
          r2n.z * vr2 / rho + u2.z * vt2};

  vel1 = {vel1.x * V, vel1.y * V, vel1.z * V};
  vel2 = {vel2.x * V, vel2.y * V, vel2.z * V};
  a *= R;
  p *= R;
}

// For the kernels: the library function for one lane. Lanes of which one
// has a time that is not positive are solved one by one, so that the
// library reports it for that lane.
inline void solveLambert(const Vector3& r1, const Vector3& r2, double t, double mu, bool longWay,
                         Vector3& vel1, Vector3& vel2, double& a, double& p, double& theta,
                         int* iterations) {
  const LambertArc arc = varnoke::solveLambert(r1, r2, t, mu, longWay);
  vel1 = arc.v1;
  vel2 = arc.v2;
  a = arc.a;
  p = arc.p;
  theta = arc.theta;
  *iterations = arc.iterations;
}
template <int N>
void solveLambert(const BasicVector3<Lanes<N>>& r1, const BasicVector3<Lanes<N>>& r2,
                  const Lanes<N>& t, const Lanes<N>& mu, const LaneMask<N>& longWay,
                  BasicVector3<Lanes<N>>& vel1, BasicVector3<Lanes<N>>& vel2, Lanes<N>& a,
                  Lanes<N>& p, Lanes<N>& theta, int* iterations) {
  LambertStop stops[N];
  if (!anyOf(t <= 0.0)) {
    solveLambertKernel(r1, r2, t, mu, longWay, vel1, vel2, a, p, theta, iterations, stops);
    return;
  }
  for (int l = 0; l < N; ++l) {
    Vector3 v1 = lane(vel1, l);
    Vector3 v2 = lane(vel2, l);
    double aOne = lane(a, l);
    double pOne = lane(p, l);
    double thetaOne = lane(theta, l);
    solveLambert(lane(r1, l), lane(r2, l), lane(t, l), lane(mu, l), lane(longWay, l), v1, v2, aOne,
                 pOne, thetaOne, &iterations[l]);
    setLane(vel1, l, v1);
    setLane(vel2, l, v2);
    setLane(a, l, aOne);
    setLane(p, l, pOne);
    setLane(theta, l, thetaOne);
  }
}

}  // namespace detail
}  // namespace varnoke
