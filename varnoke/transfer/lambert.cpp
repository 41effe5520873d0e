#include "varnoke/transfer/lambert.h"

#include <limits>

#include "varnoke/transfer/detail/lambert.h"
#include "varnoke/transfer/lambert_report.h"

namespace varnoke {

double lambertFlightTime(double x, double s, double c, bool longWay) {
  double alpha;
  double beta;
  return detail::flightTimeAndAngles(x, s, c, longWay, alpha, beta);
}

LambertArc solveLambert(const Vector3& r1, const Vector3& r2, double t, double mu, bool longWay) {
  if (t <= 0.0) {
    reportLambert(lambertNegativeTimeLine);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {{nan, nan, nan}, {nan, nan, nan}, nan, nan, nan, 0, LambertStop::nonPositiveTime};
  }

  LambertArc arc;
  detail::solveLambertKernel(r1, r2, t, mu, longWay, arc.v1, arc.v2, arc.a, arc.p, arc.theta,
                             &arc.iterations, &arc.stop);
  return arc;
}

}  // namespace varnoke
