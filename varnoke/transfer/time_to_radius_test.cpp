#include "varnoke/transfer/time_to_radius.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "testsupport/two_body_reference.h"
#include "varnoke/transfer/propagate.h"

namespace {

using varnoke::dot;
using varnoke::propagateTwoBody;
using varnoke::RadiusCrossing;
using varnoke::RadiusOutcome;
using varnoke::Vector3;

// The time of a crossing that the cases below expect to be reached.
double reachedTime(const Vector3& r, const Vector3& v, double distance) {
  const RadiusCrossing crossing = varnoke::timeToRadius(r, v, distance);
  EXPECT_EQ(crossing.outcome, RadiusOutcome::reached);
  return crossing.time;
}

// Canonical units, mu = 1. Each orbit is taken at one point twice: moving
// outwards as given, and moving inwards with the radial part of the velocity
// reversed, which keeps a, e and |r| and negates the anomaly.
struct ReachCase {
  const char* name;
  Vector3 r, v;  // r . v > 0
  double distance;
};

const ReachCase reachCases[] = {
    {"ellipse", {1.0, 0.0, 0.0}, {0.25, 1.05, 0.3}, 1.6},
    {"eccentric ellipse, near apocentre", {0.6, 0.5, 0.2}, {0.1, 0.9, 0.4}, 1.1},
    {"hyperbola", {1.0, 0.0, 0.0}, {0.3, 1.4, 0.3}, 4.0},
    {"retrograde fast hyperbola", {0.2, -0.9, 0.1}, {1.5, -2.0, 0.0}, 30.0},
};

Vector3 inbound(const Vector3& r, const Vector3& v) {
  const double k = 2.0 * dot(r, v) / dot(r, r);
  return {v.x - k * r.x, v.y - k * r.y, v.z - k * r.z};
}

TEST(TimeToRadius, PropagatedByTheResultReachesTheDistanceOutbound) {
  for (const ReachCase& c : reachCases) {
    for (const Vector3& v : {c.v, inbound(c.r, c.v)}) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(dot(c.r, v) > 0.0 ? "outbound" : "inbound");
      const double t = reachedTime(c.r, v, c.distance);
      ASSERT_GT(t, 0.0);
      const auto [rAfter, vAfter] = propagateTwoBody(c.r, v, t, 1.0);
      // The anomaly at the distance comes from acos and atan away from their
      // ill-conditioned ends, the propagation from another acos-based element
      // conversion: a few 1e-15 each; 1e-12 still spots a time off by 1e-10.
      EXPECT_NEAR(varnoke::norm(rAfter), c.distance, 1e-12 * c.distance);
      EXPECT_GT(dot(rAfter, vAfter), 0.0);
    }
  }
}

TEST(TimeToRadius, InboundTakesLongerThanOutbound) {
  for (const ReachCase& c : reachCases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(reachedTime(c.r, inbound(c.r, c.v), c.distance), reachedTime(c.r, c.v, c.distance));
  }
}

// On an ellipse the inbound state first falls to pericentre, which takes
// M(E0) sqrt(a^3), and then climbs back to the outbound point in as long.
// E0 comes from e cos E0 = 1 - r/a and e sin E0 = (r . v) / sqrt(a) (mu = 1),
// with a from the energy.
TEST(TimeToRadius, EllipseInboundLongerByTwiceTheMeanAnomaly) {
  for (const ReachCase& c : reachCases) {
    const double a = 1.0 / (2.0 / varnoke::norm(c.r) - dot(c.v, c.v));
    if (a < 0.0) continue;
    SCOPED_TRACE(c.name);
    const double eSinE = dot(c.r, c.v) / std::sqrt(a);
    const double M0 = std::atan2(eSinE, 1.0 - varnoke::norm(c.r) / a) - eSinE;
    const double difference =
        reachedTime(c.r, inbound(c.r, c.v), c.distance) - reachedTime(c.r, c.v, c.distance);
    // Both times are of order 1 and carry some 1e-15 from acos, atan and the
    // element conversion; the difference loses no more than that absolutely.
    EXPECT_NEAR(difference, 2.0 * M0 * std::sqrt(a * a * a), 1e-12);
  }
}

// How a crossing that is not reached comes out.
struct UnreachedCase {
  const char* name;
  Vector3 r, v;
  double distance;
  RadiusOutcome outcome;
  double time;  // NaN: expected NaN
};

const double nan = std::numeric_limits<double>::quiet_NaN();

const UnreachedCase unreachedCases[] = {
    // |(3, 4, 12)| is exactly 13: at the distance, beyond it, against NaN.
    {"at the distance",
     {3.0, 4.0, 12.0},
     {0.1, 0.2, 0.0},
     13.0,
     RadiusOutcome::alreadyOutside,
     12.0},
    {"beyond it", {3.0, 4.0, 12.0}, {0.1, 0.2, 0.0}, 10.0, RadiusOutcome::alreadyOutside, 12.0},
    {"NaN distance", {3.0, 4.0, 12.0}, {0.1, 0.2, 0.0}, nan, RadiusOutcome::alreadyOutside, 12.0},
    {"NaN position", {nan, 0.0, 0.0}, {0.0, 1.0, 0.0}, 2.0, RadiusOutcome::alreadyOutside, 12.0},
    // Circular at radius 1: e is exactly 0, apocentre 1.
    {"circle inside", {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 2.0, RadiusOutcome::neverReached, nan},
    // a = 1 / (2 - 0.89) = 0.90, e about 0.24: apocentre about 1.12.
    {"ellipse below", {1.0, 0.0, 0.0}, {0.2, 0.9, 0.2}, 1.5, RadiusOutcome::neverReached, nan},
};

TEST(TimeToRadius, OutsideGivesTwelveAndAnEllipseBelowNeverReaches) {
  for (const UnreachedCase& c : unreachedCases) {
    SCOPED_TRACE(c.name);
    const RadiusCrossing crossing = varnoke::timeToRadius(c.r, c.v, c.distance);
    EXPECT_EQ(crossing.outcome, c.outcome);
    if (std::isnan(c.time)) {
      EXPECT_TRUE(std::isnan(crossing.time));
    } else {
      EXPECT_EQ(crossing.time, c.time);
    }
  }
}

}  // namespace
