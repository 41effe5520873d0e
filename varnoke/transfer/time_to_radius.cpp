/*
 * Finds the time to a radius as a difference of mean anomalies, after sorting out states already
 * outside and ellipses that stay below it. With mu = 1, mean anomaly times sqrt(|a|^3) is time.
 */
#include "varnoke/transfer/time_to_radius.h"

#include <cmath>
#include <limits>

#include "varnoke/astro/elements.h"
#include "varnoke/astro/kepler.h"

namespace varnoke {

namespace {

constexpr double alreadyOutsideTime = 12.0;

}  // namespace

RadiusCrossing timeToRadius(const Vector3& r, const Vector3& v, double distance) {
  const double d = distance;
  if (!(norm(r) < d)) return {RadiusOutcome::alreadyOutside, alreadyOutsideTime};

  const double sigma = dot(r, v);
  const OrbitalElements el = stateToElements(r, v, 1.0);
  const double a = el.a;
  const double e = el.e;
  const double anomaly = el.anomaly;
  const double p = (1.0 - e * e) * a;

  if (e < 1.0) {
    // At d = (1 + e) a the acos argument below is exactly -1; a larger d would push it past that.
    if (d > (1.0 + e) * a) {
      return {RadiusOutcome::neverReached, std::numeric_limits<double>::quiet_NaN()};
    }
    const double nu = std::acos((p / d - 1.0) / e);
    // For a = 1, e = 0.5, d = 1: nu is 120 degrees and E 90 degrees.
    const double E = 2.0 * std::atan(std::tan(nu / 2.0) * std::sqrt((1.0 - e) / (1.0 + e)));
    // Moving inwards the anomaly is negative, so the fall to pericentre is added.
    const double dM = sigma > 0.0 ? ellipticMeanAnomaly(E, e) - ellipticMeanAnomaly(anomaly, e)
                                  : ellipticMeanAnomaly(E, e) + ellipticMeanAnomaly(-anomaly, e);
    return {RadiusOutcome::reached, dM * std::sqrt(a * a * a)};
  }

  const double nu = std::acos((p / d - 1.0) / e);
  // tan(G / 2) equals tanh(F / 2) for the usual hyperbolic anomaly F, hence atan here.
  const double G = 2.0 * std::atan(std::tan(nu / 2.0) * std::sqrt((e - 1.0) / (e + 1.0)));
  const double dN = sigma > 0.0 ? hyperbolicMeanAnomaly(G, e) - hyperbolicMeanAnomaly(anomaly, e)
                                : hyperbolicMeanAnomaly(G, e) + hyperbolicMeanAnomaly(-anomaly, e);
  const double minusA = -a;
  return {RadiusOutcome::reached, dN * std::sqrt(minusA * minusA * minusA)};
}

}  // namespace varnoke
