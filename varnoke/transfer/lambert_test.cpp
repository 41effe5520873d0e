#include "varnoke/transfer/lambert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "testsupport/lambert_reports.h"
#include "testsupport/two_body_reference.h"
#include "varnoke/astro/constants.h"

namespace {

using varnoke::auKm;
using varnoke::dot;
using varnoke::LambertArc;
using varnoke::LambertStop;
using varnoke::solveLambert;
using varnoke::sunMu;
using varnoke::Vector3;
using varnoke::testsupport::allNaN;
using varnoke::testsupport::expectRelativelyNear;
using varnoke::testsupport::expectVectorEq;
using varnoke::testsupport::integrateTwoBody;
using varnoke::testsupport::lambertReports;

const double pi = std::acos(-1.0);
const double eps = std::numeric_limits<double>::epsilon();
const double day = 86400.0;

// Every non-zero longWay of the tables below is the long way.
LambertArc solve(const Vector3& r1, const Vector3& r2, double t, double mu, int longWay) {
  return solveLambert(r1, r2, t, mu, longWay != 0);
}

// The secant loop stops once successive iterates of ln(1 + x) differ by at
// most 1e-11; its superlinear convergence leaves the last iterate much closer
// to the root than that step, so a, p and the velocities come out within
// about 1e-11 relative at worst. 1e-10 allows for that and for the rounding
// of the scaling back to km and km/s.
const double solverTolerance = 1e-10;

// A circular orbit of radius 1 au: a quarter period counter-clockwise the
// short way, three quarters clockwise the long way. Every non-zero longWay
// is the long way. v = sqrt(mu / r) is the circular speed.
struct CircularArcCase {
  const char* name;
  int longWay;
  double periodFraction;
  double turn;   // +1 counter-clockwise about +z, -1 clockwise
  double theta;  // expected transfer angle, in units of pi
};

const CircularArcCase circularArcCases[] = {
    {"quarter, short way", 0, 0.25, 1.0, 0.5},
    {"three quarters, longWay 1", 1, 0.75, -1.0, 1.5},
    {"three quarters, longWay 2", 2, 0.75, -1.0, 1.5},
    {"three quarters, longWay -1", -1, 0.75, -1.0, 1.5},
};

TEST(SolveLambert, FollowsTheCircularOrbitThroughBothPoints) {
  const Vector3 r1{auKm, 0.0, 0.0};
  const Vector3 r2{0.0, auKm, 0.0};
  const double speed = std::sqrt(sunMu / auKm);
  const double period = 2.0 * pi * std::sqrt(auKm * auKm * auKm / sunMu);
  for (const CircularArcCase& c : circularArcCases) {
    SCOPED_TRACE(c.name);
    const LambertArc out = solve(r1, r2, c.periodFraction * period, sunMu, c.longWay);
    expectRelativelyNear(out.v1, {0.0, c.turn * speed, 0.0}, solverTolerance);
    expectRelativelyNear(out.v2, {-c.turn * speed, 0.0, 0.0}, solverTolerance);
    EXPECT_NEAR(out.a, auKm, solverTolerance * auKm);
    EXPECT_NEAR(out.p, auKm, solverTolerance * auKm);
    // acos of a rounded zero, then at most one subtraction from 2 pi.
    EXPECT_NEAR(out.theta, c.theta * pi, 4 * eps * pi);
    EXPECT_GT(out.iterations, 0);
    EXPECT_EQ(out.stop, LambertStop::converged);
  }
}

// Arcs checked against a numerical integration of the two-body equations
// from r1 with the returned vel1: after t the body must be at r2 moving with
// vel2. The returned a and p must be those of that orbit: the energy
// v^2/2 - mu/r = -mu/(2a) and the angular momentum |r x v|^2 = mu p.
struct ArcCase {
  const char* name;
  Vector3 r1, r2;  // au
  double days;
  int longWay;
};

const ArcCase arcCases[] = {
    // Far shorter than the minimum-energy time of about 80 days: a hyperbola.
    {"hyperbola, short way, 20 days", {1.0, 0.0, 0.0}, {0.0, 1.5, 0.0}, 20.0, 0},
    {"inclined ellipse, short way", {1.0, 0.2, 0.1}, {-0.5, 1.2, 0.4}, 200.0, 0},
    {"inclined ellipse, long way", {1.0, 0.2, 0.1}, {-0.5, 1.2, 0.4}, 400.0, 1},
    {"hyperbola, long way", {1.0, 0.0, 0.0}, {0.3, -1.1, 0.2}, 60.0, 1},
    {"outward to 5 au, short way", {0.0, -1.0, 0.3}, {4.0, 3.0, -0.5}, 900.0, 0},
    {"inward to 0.4 au, long way", {-1.2, 0.4, 0.0}, {0.1, 0.38, 0.05}, 150.0, 1},
};

Vector3 inKm(const Vector3& u) { return {u.x * auKm, u.y * auKm, u.z * auKm}; }

TEST(SolveLambert, ArcsReachTheEndPointInTheTimeOfFlight) {
  for (const ArcCase& c : arcCases) {
    SCOPED_TRACE(c.name);
    const Vector3 r1 = inKm(c.r1);
    const Vector3 r2 = inKm(c.r2);
    const double t = c.days * day;
    const LambertArc out = solve(r1, r2, t, sunMu, c.longWay);

    Vector3 r = r1;
    Vector3 v = out.v1;
    // About 100 steps a day keep the RK4 truncation error below 1e-12 of the
    // state for arcs that stay beyond 0.3 au; accumulated rounding is about
    // steps * eps, some 1e-11. 1e-9 covers both and the solver's tolerance.
    integrateTwoBody(r, v, t, sunMu, static_cast<int>(100 * c.days));
    expectRelativelyNear(r, r2, 1e-9);
    expectRelativelyNear(v, out.v2, 1e-9);

    const double energy = dot(out.v1, out.v1) / 2 - sunMu / varnoke::norm(r1);
    EXPECT_NEAR(energy, -sunMu / (2 * out.a), solverTolerance * std::fabs(energy));
    const Vector3 h = varnoke::cross(r1, out.v1);
    EXPECT_NEAR(dot(h, h) / sunMu, out.p, solverTolerance * out.p);
  }
}

TEST(SolveLambert, ShortFlightTakesTheHyperbolicBranch) {
  const LambertArc out = solve(inKm({1.0, 0.0, 0.0}), inKm({0.0, 1.5, 0.0}), 20.0 * day, sunMu, 0);
  EXPECT_LT(out.a, 0.0);
  EXPECT_GT(out.p, 0.0);
}

// The angle between the end points computed independently of acos, as
// atan2(|r1 x r2|, r1 . r2); the long way is its complement to 2 pi.
TEST(SolveLambert, ThetaIsTheAngleOrItsComplementForTheLongWay) {
  for (const ArcCase& c : arcCases) {
    SCOPED_TRACE(c.name);
    const Vector3 n = varnoke::cross(c.r1, c.r2);
    const double angle = std::atan2(varnoke::norm(n), dot(c.r1, c.r2));
    const double expected = c.longWay ? 2 * pi - angle : angle;
    const LambertArc out = solve(inKm(c.r1), inKm(c.r2), c.days * day, sunMu, c.longWay);
    // acos is well conditioned away from 0 and pi: a few ulps of 2 pi.
    EXPECT_NEAR(out.theta, expected, 1e-14);
  }
}

// End points almost at the same place with a time of flight far longer than
// the chord needs but far shorter than a revolution: the secant iterates
// settle on a four-point cycle and would never meet the tolerance. The
// solver stops them at its step cap.
struct CyclingCase {
  const char* name;
  Vector3 r1, r2;
  double t, mu;
};

const CyclingCase cyclingCases[] = {
    // Found by the Lambert fuzz harness (its seed raw_cycling_fuzz_input);
    // theta rounds to 0 here, so the velocities are NaN whatever the loop
    // does.
    {"fuzz input",
     {5109177.2410447299, -752212.72645498859, 577688.17333361891},
     {5109168.4390706988, -752211.43101738533, 577687.17806200287},
     895171.69008314481,
     142.50223443136164},
    // 150 km apart at 1 au (1e-6 rad), a thousandth of the time unit
    // sqrt(au^3 / mu), some 84 minutes.
    {"150 km apart at 1 au",
     {auKm, 0.0, 0.0},
     {149597870.65992519, 149.59787065997506, 0.0},
     5022.6431167685651,
     sunMu},
};

TEST(SolveLambert, CyclingSecantStopsAtTheStepCap) {
  for (const CyclingCase& c : cyclingCases) {
    SCOPED_TRACE(c.name);
    const LambertArc out = solve(c.r1, c.r2, c.t, c.mu, 0);
    EXPECT_EQ(out.iterations, 1000000);
    EXPECT_EQ(out.stop, LambertStop::stepCap);
  }
}

TEST(SolveLambert, NonPositiveTimeReportsOneLineAndReturnsNaN) {
  const double nonPositiveTimes[] = {0.0, -0.0, -1.0, -1e7,
                                     -std::numeric_limits<double>::infinity()};
  for (double t : nonPositiveTimes) {
    SCOPED_TRACE(t);
    LambertArc out{};
    const std::string printed = lambertReports([&] {
      out = solve({auKm, 0.0, 0.0}, {0.0, auKm, 0.0}, t, sunMu, 0);
    });
    EXPECT_EQ(printed, "ERROR in Lambert Solver: Negative Time in input.\n");
    EXPECT_EQ(out.stop, LambertStop::nonPositiveTime);
    EXPECT_TRUE(allNaN(out.v1));
    EXPECT_TRUE(allNaN(out.v2));
    EXPECT_TRUE(std::isnan(out.a));
    EXPECT_TRUE(std::isnan(out.p));
    EXPECT_TRUE(std::isnan(out.theta));
    EXPECT_EQ(out.iterations, 0);
  }
}

// A NaN time is not "not positive": no message, one step on NaN residuals,
// NaN results, and theta still the geometric angle.
TEST(SolveLambert, NaNTimeGivesNaNAfterOneStepWithoutMessage) {
  LambertArc out{};
  const std::string printed = lambertReports([&] {
    out = solve({auKm, 0.0, 0.0}, {0.0, auKm, 0.0}, std::numeric_limits<double>::quiet_NaN(), sunMu,
                0);
  });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(out.iterations, 1);
  EXPECT_EQ(out.stop, LambertStop::converged);
  EXPECT_TRUE(std::isnan(out.a));
  EXPECT_TRUE(std::isnan(out.p));
  EXPECT_TRUE(allNaN(out.v1));
  EXPECT_TRUE(allNaN(out.v2));
  EXPECT_NEAR(out.theta, pi / 2, 4 * eps * pi);
}

}  // namespace
