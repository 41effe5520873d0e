#include "varnoke/ephemeris/custom_body.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testsupport/elements_checks.h"
#include "varnoke/astro/constants.h"

namespace {

using varnoke::auKm;
using varnoke::customBodyEphemeris;
using varnoke::dot;
using varnoke::sunMu;
using varnoke::Vector3;
using varnoke::testsupport::distance;
using varnoke::testsupport::pericentreDirection;
using varnoke::testsupport::recoverOrbit;

const double pi = std::acos(-1.0);
const double degree = pi / 180.0;

const double epochMjd = 54000.0;
const double epochMjd2000 = epochMjd - 51544.0;

// a = 2.2 au, e = 0.35, i = 12, raan = 80, argument of pericentre 150
// degrees, mean anomaly 0 at the epoch.
const double atPericentre[6] = {2.2, 0.35, 12.0, 80.0, 150.0, 0.0};

double periodDays(const double elements[6]) {
  const double a = elements[0] * auKm;
  return 2.0 * pi * std::sqrt(a * a * a / sunMu) / 86400.0;
}

TEST(CustomBodyEphemeris, AtTheEpochWithZeroMeanAnomalyIsAtPericentre) {
  const auto [r, v] = customBodyEphemeris(epochMjd2000, epochMjd, atPericentre);
  const double a = atPericentre[0] * auKm;
  const double e = atPericentre[1];
  // A handful of roundings in the elements and the conversion: some 1e-15.
  EXPECT_NEAR(varnoke::norm(r), a * (1.0 - e), 1e-14 * a);
  EXPECT_NEAR(varnoke::norm(v), std::sqrt(sunMu * (1.0 + e) / (a * (1.0 - e))), 1e-14 * 30.0);
  EXPECT_NEAR(dot(r, v) / (varnoke::norm(r) * varnoke::norm(v)), 0.0, 1e-14);
  const Vector3 direction{r.x / varnoke::norm(r), r.y / varnoke::norm(r), r.z / varnoke::norm(r)};
  EXPECT_LE(distance(direction, pericentreDirection(12.0 * degree, 80.0 * degree, 150.0 * degree)),
            1e-14);
}

TEST(CustomBodyEphemeris, OnePeriodLaterIsBackAtTheEpochState) {
  const double elements[6] = {1.3, 0.6, 25.0, 200.0, 35.0, 100.0};
  const auto [r0, v0] = customBodyEphemeris(epochMjd2000, epochMjd, elements);
  const auto [r, v] = customBodyEphemeris(epochMjd2000 + periodDays(elements), epochMjd, elements);
  // The Julian date near 2.45e6 formed inside is rounded to about 5e-10 day, 4e-5 s, which
  // moves the body by under 2e-3 km, 1e-11 of its distance; Kepler's
  // equation and the conversion add some 1e-14.
  EXPECT_LE(distance(r, r0), 1e-10 * varnoke::norm(r0));
  EXPECT_LE(distance(v, v0), 1e-10 * varnoke::norm(v0));
}

TEST(CustomBodyEphemeris, BeforeTheEpochTheMeanAnomalyIsNegative) {
  // Ten days before pericentre: M = -n 10 d with n = sqrt(mu / a^3).
  const auto [r, v] = customBodyEphemeris(epochMjd2000 - 10.0, epochMjd, atPericentre);
  const double a = atPericentre[0] * auKm;
  const double expected = -std::sqrt(sunMu / (a * a * a)) * 10.0 * 86400.0;
  EXPECT_LT(dot(r, v), 0.0);
  // The date carries some 5e-10 day of rounding, 5e-11 of the 10 days.
  EXPECT_NEAR(recoverOrbit(r, v, sunMu).meanAnomaly, expected, 1e-10 * std::fabs(expected));
}

TEST(CustomBodyEphemeris, CircularOrbitKeepsItsRadius) {
  const double circular[6] = {3.0, 0.0, 40.0, 10.0, 0.0, 77.0};
  for (double days : {-5000.0, -1.0, 0.0, 123.25, 40000.0}) {
    SCOPED_TRACE(days);
    const auto [r, v] = customBodyEphemeris(epochMjd2000 + days, epochMjd, circular);
    EXPECT_NEAR(varnoke::norm(r), 3.0 * auKm, 1e-14 * 3.0 * auKm);
    EXPECT_NEAR(varnoke::norm(v), std::sqrt(sunMu / (3.0 * auKm)), 1e-14 * 20.0);
  }
}

}  // namespace
