#include "varnoke/transfer/propagate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testsupport/two_body_reference.h"
#include "varnoke/astro/constants.h"

namespace {

using varnoke::dot;
using varnoke::propagateTwoBody;
using varnoke::sunMu;
using varnoke::Vector3;
using varnoke::testsupport::expectRelativelyNear;
using varnoke::testsupport::expectVectorEq;
using varnoke::testsupport::integrateTwoBody;

const double pi = std::acos(-1.0);
const double day = 86400.0;

// States about the Sun in km and km/s, none circular, rectilinear or near an
// apsis or a node, where recovering the elements by acos loses digits.
struct StateCase {
  const char* name;
  Vector3 r, v;
};

const StateCase inclinedEllipse{"inclined ellipse", {1.1e8, 0.6e8, 0.25e8}, {-14.0, 24.0, 6.0}};
const StateCase inclinedHyperbola{
    "inclined hyperbola", {-0.9e8, 1.2e8, -0.4e8}, {-38.0, -20.0, 12.0}};
// Inside the 2.56 degree band around the reference plane: converted in the
// turned frame.
const StateCase nearlyPlanarEllipse{
    "ellipse inclined 1 degree", {1.3e8, -0.5e8, 0.0}, {12.0, 27.0, 0.5}};
const StateCase planarProgradeEllipse{
    "prograde ellipse in the plane", {1.2e8, 0.4e8, 0.0}, {-9.0, 31.0, 0.0}};
const StateCase planarRetrogradeEllipse{
    "retrograde ellipse in the plane", {1.2e8, 0.4e8, 0.0}, {9.0, -31.0, 0.0}};
const StateCase planarHyperbola{
    "prograde hyperbola in the plane", {0.8e8, -1.1e8, 0.0}, {35.0, 30.0, 0.0}};
// Just outside the band (3 degrees): converted in the reference frame.
const StateCase threeDegreeEllipse{
    "ellipse inclined 3 degrees", {1.0e8, 0.9e8, 0.0}, {-20.0, 22.0, 1.55}};

double semiMajorAxis(const StateCase& c) {
  return 1.0 / (2.0 / varnoke::norm(c.r) - dot(c.v, c.v) / sunMu);
}

// The state goes to elements (acos of arguments well inside +-1), through
// Kepler's equation (to 1e-13 rad) and back: some 1e-14 relative in all.
// 1e-11 leaves room and still fails for a clock off by one part in 1e9.
const double conversionTolerance = 1e-11;

TEST(PropagateTwoBody, EllipseReturnsAfterOnePeriod) {
  for (const StateCase& c : {inclinedEllipse, nearlyPlanarEllipse, planarRetrogradeEllipse}) {
    SCOPED_TRACE(c.name);
    const double a = semiMajorAxis(c);
    ASSERT_GT(a, 0.0);
    const double period = 2.0 * pi * std::sqrt(a * a * a / sunMu);
    const auto [r, v] = propagateTwoBody(c.r, c.v, period, sunMu);
    expectRelativelyNear(r, c.r, conversionTolerance);
    expectRelativelyNear(v, c.v, conversionTolerance);
  }
}

TEST(PropagateTwoBody, ZeroTimeReturnsTheInitialState) {
  for (const StateCase& c : {inclinedEllipse, inclinedHyperbola, nearlyPlanarEllipse,
                             planarProgradeEllipse, planarHyperbola}) {
    SCOPED_TRACE(c.name);
    const auto [r, v] = propagateTwoBody(c.r, c.v, 0.0, sunMu);
    expectRelativelyNear(r, c.r, conversionTolerance);
    expectRelativelyNear(v, c.v, conversionTolerance);
  }
}

TEST(PropagateTwoBody, BackwardThenForwardReturnsTheInitialState) {
  for (const StateCase& c : {inclinedEllipse, inclinedHyperbola, nearlyPlanarEllipse,
                             planarRetrogradeEllipse, planarHyperbola}) {
    SCOPED_TRACE(c.name);
    const double t = 170.0 * day;
    const auto [rBack, vBack] = propagateTwoBody(c.r, c.v, -t, sunMu);
    const auto [r, v] = propagateTwoBody(rBack, vBack, t, sunMu);
    expectRelativelyNear(r, c.r, conversionTolerance);
    expectRelativelyNear(v, c.v, conversionTolerance);
  }
}

// Checked against RK4 on r'' = -mu r / |r|^3, forwards and backwards.
TEST(PropagateTwoBody, AgreesWithNumericalIntegration) {
  const double times[] = {90.0 * day, -130.0 * day};
  for (const StateCase& c :
       {planarProgradeEllipse, planarRetrogradeEllipse, planarHyperbola, nearlyPlanarEllipse,
        threeDegreeEllipse, inclinedEllipse, inclinedHyperbola}) {
    for (double t : times) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(t / day);
      const auto [r, v] = propagateTwoBody(c.r, c.v, t, sunMu);
      Vector3 rIntegrated = c.r;
      Vector3 vIntegrated = c.v;
      // 200 steps a day on orbits that stay beyond 0.5 au: RK4 truncation
      // below 1e-13 of the state, accumulated rounding about steps * eps,
      // some 1e-12. 1e-10 covers both.
      integrateTwoBody(rIntegrated, vIntegrated, t, sunMu,
                       static_cast<int>(200 * std::fabs(t) / day));
      expectRelativelyNear(r, rIntegrated, 1e-10);
      expectRelativelyNear(v, vIntegrated, 1e-10);
    }
  }
}

// Energy v^2/2 - mu/|r| and angular momentum r x v at the start and after t.
TEST(PropagateTwoBody, HyperbolaKeepsEnergyAndAngularMomentum) {
  const double times[] = {-400.0 * day, -3.0 * day, 1.0 * day, 60.0 * day, 2000.0 * day};
  for (const StateCase& c : {inclinedHyperbola, planarHyperbola}) {
    const double energy = dot(c.v, c.v) / 2 - sunMu / varnoke::norm(c.r);
    ASSERT_GT(energy, 0.0);
    const Vector3 h = varnoke::cross(c.r, c.v);
    for (double t : times) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(t / day);
      const auto [r, v] = propagateTwoBody(c.r, c.v, t, sunMu);
      // The energy is a difference of terms about as large as itself here,
      // so the state's relative error of some 1e-14 carries over.
      EXPECT_NEAR(dot(v, v) / 2 - sunMu / varnoke::norm(r), energy, 1e-11 * energy);
      const Vector3 hAfter = varnoke::cross(r, v);
      expectRelativelyNear(hAfter, h, 1e-11);
    }
  }
}

// Assigning the result to the state it was computed from must give the
// result kept apart, bit for bit.
TEST(PropagateTwoBody, ResultMayReplaceTheInputs) {
  for (const StateCase& c : {inclinedEllipse, inclinedHyperbola, planarProgradeEllipse}) {
    SCOPED_TRACE(c.name);
    const double t = 45.0 * day;
    const auto [rSeparate, vSeparate] = propagateTwoBody(c.r, c.v, t, sunMu);
    varnoke::StateVector state{c.r, c.v};
    state = propagateTwoBody(state.position, state.velocity, t, sunMu);
    expectVectorEq(state.position, rSeparate);
    expectVectorEq(state.velocity, vSeparate);
  }
}

}  // namespace
