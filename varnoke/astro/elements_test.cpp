#include "varnoke/astro/elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "testsupport/vector_checks.h"
#include "varnoke/astro/constants.h"

namespace varnoke {
namespace {

const double eps = std::numeric_limits<double>::epsilon();
const double pi = std::acos(-1.0);
const double earthMu = 398600.4;  // km^3/s^2, any positive value serves

using testsupport::expectVectorEq;
using testsupport::expectVectorNear;
using testsupport::scaled;
using testsupport::sum;

// The orbit's axes from its three angles: the node line N = (cos raan,
// sin raan, 0), the orbit normal W = (sin i sin raan, -sin i cos raan, cos i),
// the pericentre direction P = cos w N + sin w (W x N) and Q = W x P, 90
// degrees ahead of P in the direction of motion.
struct OrbitAxes {
  Vector3 P, Q, W;
};

OrbitAxes orbitAxes(const OrbitalElements& el) {
  const Vector3 node{std::cos(el.raan), std::sin(el.raan), 0.0};
  const Vector3 normal{std::sin(el.i) * std::sin(el.raan), -std::sin(el.i) * std::cos(el.raan),
                       std::cos(el.i)};
  const Vector3 ahead{-std::cos(el.i) * std::sin(el.raan), std::cos(el.i) * std::cos(el.raan),
                      std::sin(el.i)};  // W x N
  const double cw = std::cos(el.argPericentre);
  const double sw = std::sin(el.argPericentre);
  return {sum(scaled(node, cw), scaled(ahead, sw)), sum(scaled(node, -sw), scaled(ahead, cw)),
          normal};
}

// Distance from the focus at the anomaly: a (1 - e cos E) on an ellipse,
// a (1 - e cosh F) on a hyperbola, where cosh F = 1 / cos G.
double radiusAt(const OrbitalElements& el) {
  const double c = el.e < 1.0 ? std::cos(el.anomaly) : 1.0 / std::cos(el.anomaly);
  return el.a * (1.0 - el.e * c);
}

struct ConicCase {
  const char* name;
  double mu;
  OrbitalElements el;  // a, e, i, raan, argPericentre, anomaly
};

// Inclinations, nodes and anomalies kept away from the ends of acos's range,
// where a round trip loses digits for reasons of conditioning alone.
const ConicCase conicCases[] = {
    {"nearly circular, heliocentric", sunMu, {1.496e8, 0.0167, 0.4, 1.0, 2.0, 0.5}},
    {"eccentric retrograde, approaching", earthMu, {26000.0, 0.7, 2.5, 4.0, 5.5, -2.0}},
    {"small eccentricity, near apocentre", 1.0, {1.0, 0.01, 1.2, 0.2, 3.5, 3.0}},
    {"very eccentric, past pericentre", 1.0, {2.0, 0.9, 0.3, 2.5, 0.7, 0.2}},
    {"hyperbolic flyby, receding", earthMu, {-20000.0, 1.8, 0.5, 3.0, 1.0, 0.8}},
    {"hyperbola retrograde, approaching", 1.0, {-1.0, 1.05, 2.9, 5.0, 0.3, -1.2}},
    {"hyperbola near pericentre", sunMu, {-5e7, 3.0, 1.4, 0.1, 6.0, 0.05}},
};

bool isEllipse(const ConicCase& c) { return c.el.e < 1.0; }

TEST(ConicElementsToState, RoundTripReproducesTheElements) {
  for (const ConicCase& c : conicCases) {
    SCOPED_TRACE(c.name);
    const auto [r, v] = conicElementsToState(c.el, c.mu);
    const OrbitalElements back = stateToElements(r, v, c.mu);
    // About thirty roundings lie between the elements and the arguments of
    // the cosines taken back; acos amplifies them by 1/sin of the angle, at
    // most 15 for this table, and a = p / (1 - e^2) by up to 1/|1 - e^2|,
    // about 10 for e = 1.05. 30 * 15 * eps is 1e-13.
    EXPECT_NEAR(back.a, c.el.a, 1e-12 * std::fabs(c.el.a));
    EXPECT_NEAR(back.e, c.el.e, 1e-13);
    EXPECT_NEAR(back.i, c.el.i, 1e-13);
    EXPECT_NEAR(back.raan, c.el.raan, 1e-13);
    EXPECT_NEAR(back.argPericentre, c.el.argPericentre, 1e-13);
    EXPECT_NEAR(back.anomaly, c.el.anomaly, 1e-13);
  }
}

TEST(StateToElements, ResultsLieInTheirRanges) {
  for (const ConicCase& c : conicCases) {
    SCOPED_TRACE(c.name);
    const auto [r, v] = conicElementsToState(c.el, c.mu);
    const OrbitalElements back = stateToElements(r, v, c.mu);
    EXPECT_EQ(back.a < 0.0, !isEllipse(c));
    EXPECT_GE(back.i, 0.0);
    EXPECT_LE(back.i, pi);
    for (double angle : {back.raan, back.argPericentre}) {
      EXPECT_GE(angle, 0.0);
      EXPECT_LE(angle, 2 * pi);
    }
    const double limit = isEllipse(c) ? pi : pi / 2;
    EXPECT_GT(back.anomaly, -limit);
    EXPECT_LT(back.anomaly, limit);
    // Moving towards pericentre exactly when r . v < 0.
    EXPECT_EQ(back.anomaly < 0.0, dot(r, v) < 0.0);
  }
}

TEST(ConicElementsToState, StateObeysTheTwoBodyInvariants) {
  for (const ConicCase& c : conicCases) {
    SCOPED_TRACE(c.name);
    const auto [r, v] = conicElementsToState(c.el, c.mu);
    const double radius = norm(r);
    const double kinetic = dot(v, v) / 2;
    const double potential = c.mu / radius;
    // Vis-viva: v^2/2 - mu/r = -mu/(2a). Each term carries some ten
    // roundings; the difference loses nothing more.
    EXPECT_NEAR(kinetic - potential, -c.mu / (2 * c.el.a), 32 * eps * (kinetic + potential));
    EXPECT_NEAR(radius, radiusAt(c.el), 16 * eps * radius);

    // h = r x v is |h| = sqrt(mu a (1 - e^2)) along the orbit normal.
    const Vector3 h = cross(r, v);
    const double hLength = std::sqrt(c.mu * c.el.a * (1 - c.el.e * c.el.e));
    const Vector3 normal = orbitAxes(c.el).W;
    expectVectorNear(h, scaled(normal, hLength), 32 * eps * hLength);
  }
}

TEST(ConicElementsToState, ZeroAnomalyPlacesTheBodyAtPericentre) {
  for (const ConicCase& c : conicCases) {
    SCOPED_TRACE(c.name);
    OrbitalElements el = c.el;
    el.anomaly = 0.0;
    const auto [r, v] = conicElementsToState(el, c.mu);
    // Pericentre at a (1 - e) along P, moving along Q at the vis-viva speed
    // sqrt(mu (1 + e) / (a (1 - e))). On the hyperbola tan(pi/4) rounds one
    // ulp low, and the denominator e - 1 amplifies it by e / (e - 1), 21 for
    // e = 1.05.
    const OrbitAxes axes = orbitAxes(el);
    const double rp = el.a * (1 - el.e);
    const double vp = std::sqrt(c.mu * (1 + el.e) / rp);
    const double amplification = isEllipse(c) ? 1.0 : el.e / (el.e - 1);
    expectVectorNear(r, scaled(axes.P, rp), 8 * eps * rp);
    expectVectorNear(v, scaled(axes.Q, vp), 8 * eps * amplification * vp);
  }
}

TEST(ElementsToState, AgreesWithConicElementsToStateOnEllipses) {
  for (const ConicCase& c : conicCases) {
    if (!isEllipse(c)) continue;
    SCOPED_TRACE(c.name);
    const auto [r1, v1] = elementsToState(c.el, c.mu);
    const auto [r2, v2] = conicElementsToState(c.el, c.mu);
    expectVectorEq(r1, r2);
    expectVectorEq(v1, v2);
  }
}

TEST(ElementsToState, OutOfDomainGivesNaN) {
  // elementsToState takes sqrt(1 - e^2): every component is NaN for e > 1.
  const auto [r, v] = elementsToState({-1.0, 1.5, 0.3, 0.2, 0.1, 0.4}, 1.0);
  for (double component : {r.x, r.y, r.z, v.x, v.y, v.z}) EXPECT_TRUE(std::isnan(component));

  // A hyperbola with a > 0 has sqrt(-mu / a^3) of a negative number.
  const Vector3 vHyperbola = conicElementsToState({1.0, 1.5, 0.3, 0.2, 0.1, 0.4}, 1.0).velocity;
  for (double component : {vHyperbola.x, vHyperbola.y, vHyperbola.z}) {
    EXPECT_TRUE(std::isnan(component));
  }
}

struct StateCase {
  const char* name;
  double mu;
  Vector3 r;
  Vector3 v;
};

// Hyperbolic when v^2 > 2 mu / |r|.
const StateCase stateCases[] = {
    {"ellipse approaching", earthMu, {7000.0, -1200.0, 300.0}, {1.0, 7.2, 2.5}},
    {"ellipse receding", earthMu, {7000.0, -1200.0, 300.0}, {1.0, 7.2, -2.5}},
    {"hyperbola receding", sunMu, {1e8, 5e7, -2e7}, {-20.0, 50.0, 10.0}},
    {"hyperbola approaching", 1.0, {1.0, 2.0, 0.5}, {-0.9, -0.1, 0.3}},
};

TEST(StateToElements, StateRoundTripReturnsTheState) {
  for (const StateCase& c : stateCases) {
    SCOPED_TRACE(c.name);
    const OrbitalElements el = stateToElements(c.r, c.v, c.mu);
    const bool hyperbolic = dot(c.v, c.v) > 2 * c.mu / norm(c.r);
    EXPECT_EQ(el.a < 0.0, hyperbolic);
    EXPECT_EQ(el.anomaly < 0.0, dot(c.r, c.v) < 0.0);

    const auto [r, v] = conicElementsToState(el, c.mu);
    // As for the element round trip: some sixty roundings, amplified by at
    // most 15 through the angles' cosines.
    expectVectorNear(r, c.r, 1e-12 * norm(c.r));
    expectVectorNear(v, c.v, 1e-12 * norm(c.v));
  }
}

// Pericentre states built from small binary fractions, with mu = 625: every
// operation of the conversion is exact, so the elements are known exactly.
// r = (25, 0, 0) and v = (0, vy, vz) with vz / vy = 4/3, so h / |h| has
// z component 0.6 and the node points along x.
struct ExactCase {
  const char* name;
  Vector3 v;
  double a;  // from vis-viva, 1/a = 2/25 - v^2/625
  double e;  // r v^2 / mu - 1 at pericentre
};

const ExactCase exactCases[] = {
    {"ellipse", {0.0, 3.75, 5.0}, 400.0 / 7.0, 0.5625},
    {"hyperbola", {0.0, 4.5, 6.0}, -100.0, 1.25},
};

TEST(StateToElements, ExactPericentreStates) {
  for (const ExactCase& c : exactCases) {
    SCOPED_TRACE(c.name);
    const OrbitalElements el = stateToElements({25.0, 0.0, 0.0}, c.v, 625.0);
    EXPECT_EQ(el.a, c.a);
    EXPECT_EQ(el.e, c.e);
    EXPECT_EQ(el.i, std::acos(0.6));
    EXPECT_EQ(el.raan, 0.0);
    EXPECT_EQ(el.argPericentre, 0.0);
    // r . v = 0 exactly: the true anomaly 0 is not turned into 2 pi.
    EXPECT_EQ(el.anomaly, 0.0);
    EXPECT_FALSE(std::signbit(el.anomaly));
  }
}

TEST(StateToElements, DegenerateEccentricities) {
  // Circle: r = 25, v = 5 = sqrt(625 / 25). The eccentricity vector is
  // exactly zero, which leaves the pericentre undefined.
  const OrbitalElements circle = stateToElements({25.0, 0.0, 0.0}, {0.0, 3.0, 4.0}, 625.0);
  EXPECT_EQ(circle.e, 0.0);
  EXPECT_EQ(circle.a, 25.0);
  EXPECT_EQ(circle.i, std::acos(0.6));
  EXPECT_EQ(circle.raan, 0.0);
  EXPECT_TRUE(std::isnan(circle.argPericentre));
  EXPECT_TRUE(std::isnan(circle.anomaly));

  // Parabola: r = 50, v = 5 = sqrt(2 625 / 50), so 1 - e^2 is exactly zero.
  const OrbitalElements parabola = stateToElements({50.0, 0.0, 0.0}, {0.0, 3.0, 4.0}, 625.0);
  EXPECT_EQ(parabola.e, 1.0);
  EXPECT_EQ(parabola.a, std::numeric_limits<double>::infinity());
}

struct EquatorialCase {
  const char* name;
  Vector3 v;
  double i;
};

const EquatorialCase equatorialCases[] = {
    {"prograde", {-1.0, 8.0, 0.0}, 0.0},
    {"retrograde", {-1.0, -8.0, 0.0}, pi},
};

TEST(StateToElements, EquatorialStateHasNoNode) {
  const Vector3 r{7000.0, 0.0, 0.0};
  for (const EquatorialCase& c : equatorialCases) {
    SCOPED_TRACE(c.name);
    const OrbitalElements el = stateToElements(r, c.v, earthMu);
    EXPECT_TRUE(std::isnan(el.raan));
    EXPECT_TRUE(std::isnan(el.argPericentre));

    // By hand: vis-viva for a, p = h^2 / mu with h = 7000 * 8 and
    // e^2 = 1 - p / a; the true anomaly from r = p / (1 + e cos nu), negative
    // because r . v < 0; then tan(E/2) = sqrt((1 - e)/(1 + e)) tan(nu/2).
    const double radius = 7000.0;
    const double a = 1.0 / (2.0 / radius - dot(c.v, c.v) / earthMu);
    const double p = 56000.0 * 56000.0 / earthMu;
    const double e = std::sqrt(1.0 - p / a);
    const double nu = -std::acos((p / radius - 1.0) / e);
    const double E = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan(nu / 2.0));
    // A few tens of roundings on either side; the cosine of nu (about 0.95)
    // amplifies them by 1/sin nu, about 3.
    EXPECT_NEAR(el.a, a, 1e-13 * a);
    EXPECT_NEAR(el.e, e, 1e-14);
    EXPECT_EQ(el.i, c.i);
    EXPECT_NEAR(el.anomaly, E, 1e-13);
  }
}

}  // namespace
}  // namespace varnoke
