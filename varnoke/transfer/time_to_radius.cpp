#include "varnoke/transfer/time_to_radius.h"

#include <cmath>
#include <limits>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/kepler.h"
#include "varnoke/astro/detail/vector.h"
#include "varnoke/astro/elements.h"

namespace varnoke {

namespace {

constexpr double alreadyOutsideTime = 12.0;

}  // namespace

RadiusCrossing timeToRadius(const Vector3& r, const Vector3& v, double distance) {
  const double d = distance;
  if (!(detail::magnitude(r) < d)) return {RadiusOutcome::alreadyOutside, alreadyOutsideTime};

  const double sigma = detail::scalarProduct(r, v);
  OrbitalElements el;
  stateToElements(r, v, 1.0, el);
  const double a = el.a;
  const double e = el.e;
  const double anomaly = el.anomaly;
  const double p = (1.0 - e * e) * a;

  if (e < 1.0) {
    if (d > (1.0 + e) * a) {
      return {RadiusOutcome::neverReached, std::numeric_limits<double>::quiet_NaN()};
    }
    const double nu = std::acos((p / d - 1.0) / e);
    const double E = 2.0 * std::atan(std::tan(nu / 2.0) * std::sqrt((1.0 - e) / (1.0 + e)));
    const double dM =
        sigma > 0.0 ? detail::ellipticMeanAnomaly(E, e) - detail::ellipticMeanAnomaly(anomaly, e)
                    : detail::ellipticMeanAnomaly(E, e) + detail::ellipticMeanAnomaly(-anomaly, e);
    return {RadiusOutcome::reached, dM * std::sqrt(a * a * a)};
  }

  const double nu = std::acos((p / d - 1.0) / e);
  const double G = 2.0 * std::atan(std::tan(nu / 2.0) * std::sqrt((e - 1.0) / (e + 1.0)));
  const double dN =
      sigma > 0.0
          ? detail::hyperbolicMeanAnomaly(G, e) - detail::hyperbolicMeanAnomaly(anomaly, e)
          : detail::hyperbolicMeanAnomaly(G, e) + detail::hyperbolicMeanAnomaly(-anomaly, e);
  const double minusA = -a;
  return {RadiusOutcome::reached, dN * std::sqrt(minusA * minusA * minusA)};
}

}  // namespace varnoke
