#include "varnoke/transfer/lambert.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/vector.h"
#include "varnoke/transfer/lambert_report.h"

namespace varnoke {

namespace {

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

// What the secant loop carries from one step to the next: the step is a
// fixed function of it. Compared bit for bit, so that -0 and 0 differ.
struct SecantState {
  double xi1, y1, xi2, y2;

  bool sameBitsAs(const SecantState& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
  }
};

// The flight time of lambertFlightTime, handing back the conic's auxiliary
// angles alpha and beta as well, for the solver to reuse.
double flightTimeAndAngles(double x, double s, double c, bool longWay, double& alpha,
                           double& beta) {
  const double a = s * 0.5 / (1.0 - x * x);
  if (x < 1.0) {
    beta = 2.0 * std::asin(std::sqrt((s - c) / (2.0 * a)));
    if (longWay) beta = -beta;
    alpha = 2.0 * std::acos(x);
  } else {
    alpha = 2.0 * detail::invCosh(x);
    beta = 2.0 * detail::invSinh(std::sqrt((s - c) / (-2.0 * a)));
    if (longWay) beta = -beta;
  }
  if (a > 0.0) return (alpha - std::sin(alpha) - (beta - std::sin(beta))) * (std::sqrt(a) * a);
  return -((std::sinh(alpha) - alpha - (std::sinh(beta) - beta)) * (std::sqrt(-a) * a));
}

}  // namespace

double lambertFlightTime(double x, double s, double c, bool longWay) {
  double alpha;
  double beta;
  return flightTimeAndAngles(x, s, c, longWay, alpha, beta);
}

LambertArc solveLambert(const Vector3& r1, const Vector3& r2, double t, double mu, bool longWay) {
  if (t <= 0.0) {
    reportLambert(lambertNegativeTimeLine);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {{nan, nan, nan}, {nan, nan, nan}, nan, nan, nan, 0, LambertStop::nonPositiveTime};
  }
  LambertArc arc;

  // Scaled units: length R = |r1|, speed V = sqrt(mu / R), time R / V.
  const double R = detail::norm(r1);
  const double V = std::sqrt(mu / R);
  const Vector3 r1Hat{r1.x / R, r1.y / R, r1.z / R};
  const Vector3 r2n{r2.x / R, r2.y / R, r2.z / R};
  const double T = t / (R / V);
  const double rho = detail::norm(r2n);

  double cosAngle = 0.0;
  cosAngle += r2n.x * r1Hat.x;
  cosAngle += r2n.y * r1Hat.y;
  cosAngle += r2n.z * r1Hat.z;
  double theta = std::acos(cosAngle / rho);
  if (longWay) theta = twoPi - theta;

  const double c = std::sqrt((rho - 2.0 * std::cos(theta)) * rho + 1.0);
  const double s = (rho + 1.0 + c) * 0.5;
  const double am = s * 0.5;
  const double lambda = std::cos(theta * 0.5) * std::sqrt(rho) / s;

  // Secant method on xi = ln(1 + x), residual ln F(x) - ln T.
  const double logT = std::log(T);
  double xi1 = std::log(lowerStartLog);
  double xi2 = std::log(upperStartLog);
  double alpha = 0.0;
  double beta = 0.0;
  double y1 = std::log(flightTimeAndAngles(-startX, s, c, longWay, alpha, beta)) - logT;
  double y2 = std::log(flightTimeAndAngles(startX, s, c, longWay, alpha, beta)) - logT;
  double xi = 0.0;
  double x = 0.0;
  int steps = 0;
  arc.stop = LambertStop::equalResiduals;
  // A loop that settles on a cycle repeats its state exactly, and one whose
  // state repeats can never stop before the cap. Brent's cycle detection
  // finds the repeat (and the period) within a few periods; whole periods
  // up to the cap are then skipped, and the loop ends on the very state
  // that stepping on to the cap would reach. A loop that ends before the
  // cap never repeats a state, so it takes the same steps as without.
  SecantState saved{xi1, y1, xi2, y2};
  int power = 1;
  int sinceSaved = 0;
  bool skipped = false;
  while (y1 != y2) {
    if (steps == maxSecantSteps) {
      arc.stop = LambertStop::stepCap;
      break;
    }
    ++steps;
    xi = (y2 * xi1 - y1 * xi2) / (y2 - y1);
    xi1 = xi2;
    y1 = y2;
    xi2 = xi;
    x = std::exp(xi) - 1.0;
    y2 = std::log(flightTimeAndAngles(x, s, c, longWay, alpha, beta)) - logT;
    if (!(std::fabs(xi1 - xi) > secantTolerance)) {  // a NaN iterate stops too
      arc.stop = LambertStop::converged;
      break;
    }
    if (skipped) continue;
    ++sinceSaved;
    const SecantState now{xi1, y1, xi2, y2};
    if (now.sameBitsAs(saved)) {
      steps += (maxSecantSteps - steps) / sinceSaved * sinceSaved;
      skipped = true;
    } else if (sinceSaved == power) {
      saved = now;
      power *= 2;
      sinceSaved = 0;
    }
  }
  arc.iterations = steps;

  // The last step formed alpha and beta of the final x from the same a,
  // (s - c) / (-2a) being the same double as (c - s) / (2a). Without a step
  // x is exp(0) - 1 = 0, the minimum-energy ellipse, whose angles are formed
  // here.
  if (steps == 0) flightTimeAndAngles(x, s, c, longWay, alpha, beta);
  double a = am / (1.0 - x * x);

  double eta2;
  if (x < 1.0) {
    const double q = std::sin((alpha - beta) * 0.5);
    eta2 = 2.0 * a * (q * q) / s;
  } else {
    const double q = std::sinh((alpha - beta) * 0.5);
    eta2 = -2.0 * a * (q * q) / s;
  }
  const double eta = std::sqrt(eta2);

  const double halfAngleSine = std::sin(theta * 0.5);
  double p = rho / (eta2 * am) * (halfAngleSine * halfAngleSine);

  const double sigma = 1.0 / (std::sqrt(am) * eta) * (2.0 * lambda * am - (eta * x + lambda));

  Vector3 normal = detail::unitVector(detail::cross(r1Hat, r2n));
  if (longWay) normal = {-normal.x, -normal.y, -normal.z};

  const double vt1 = std::sqrt(p);
  const Vector3 u1 = detail::cross(normal, r1Hat);
  const Vector3 vel1{u1.x * vt1 + r1Hat.x * sigma, u1.y * vt1 + r1Hat.y * sigma,
                     u1.z * vt1 + r1Hat.z * sigma};

  const double vt2 = vt1 / rho;
  const double vr2 = (vt1 - vt2) / std::tan(theta * 0.5) - sigma;
  const Vector3 r2Hat = detail::unitVector(r2n);
  const Vector3 u2 = detail::cross(normal, r2Hat);
  const Vector3 vel2{r2n.x * vr2 / rho + u2.x * vt2, r2n.y * vr2 / rho + u2.y * vt2,
                     r2n.z * vr2 / rho + u2.z * vt2};

  arc.v1 = {vel1.x * V, vel1.y * V, vel1.z * V};
  arc.v2 = {vel2.x * V, vel2.y * V, vel2.z * V};
  a *= R;
  p *= R;
  arc.a = a;
  arc.p = p;
  arc.theta = theta;
  return arc;
}

}  // namespace varnoke
