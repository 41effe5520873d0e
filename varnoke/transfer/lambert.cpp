/*
 * Runs the lane-generic Lambert code on plain doubles, one lane per call, and keeps non-positive
 * times out of the kernel.
 */
#include "varnoke/transfer/lambert.h"

#include "varnoke/transfer/detail/lambert.h"
#include "varnoke/transfer/lambert_report.h"

namespace varnoke {

double lambertFlightTime(double x, double s, double c, int longWay) {
  double alpha;
  double beta;
  return detail::flightTimeAndAngles(x, s, c, longWay != 0, alpha, beta);
}

void solveLambert(const Vector3& r1, const Vector3& r2, double t, double mu, int longWay,
                  Vector3& vel1, Vector3& vel2, double& a, double& p, double& theta,
                  int& iterations) {
  // The kernel takes log of the scaled time, so zero must stop here too; a NaN compares false and
  // goes on.
  if (t <= 0.0) {
    reportLambert(lambertNegativeTimeLine);
    return;
  }

  detail::solveLambertKernel(r1, r2, t, mu, longWay != 0, vel1, vel2, a, p, theta, &iterations);
}

}  // namespace varnoke
