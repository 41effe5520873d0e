#include "varnoke/ephemeris/planets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testsupport/elements_checks.h"
#include "varnoke/astro/constants.h"

namespace {

using varnoke::auKm;
using varnoke::planetEphemeris;
using varnoke::sunMu;
using varnoke::Vector3;
using varnoke::testsupport::allNaN;
using varnoke::testsupport::angleBetween;
using varnoke::testsupport::distance;
using varnoke::testsupport::orbitNormal;
using varnoke::testsupport::pericentreDirection;
using varnoke::testsupport::RecoveredOrbit;
using varnoke::testsupport::recoverOrbit;

const double degree = std::acos(-1.0) / 180.0;

// Mean elements at an epoch, from the ephemeris tables: at T = 0 (MJD2000
// -36525) for codes 1 to 8 and at x = 0 (MJD2000 0) for code 9 every element
// is its c0; elsewhere the polynomial evaluated by hand.
struct ElementsCase {
  const char* name;
  int code;
  double mjd2000;
  double a;  // au
  double e;
  double i, raan, w, M;  // degrees
};

const ElementsCase elementsCases[] = {
    {"Mercury at T = 0", 1, -36525.0, 0.3870986, 0.20561421, 7.0028805555555556, 47.145944444444446,
     28.753752777777777, 102.27938055555556},
    {"Venus at T = 0", 2, -36525.0, 0.7233316, 0.00682069, 3.3936305555555557, 75.77964722222222,
     54.38418611111111, 212.60321944444445},
    {"Earth at T = 0", 3, -36525.0, 1.00000023, 0.01675104, 0.0, 0.0, 101.22083333333333,
     358.4758444444444},
    {"Mars at T = 0", 4, -36525.0, 1.523688399, 0.0933129, 1.8503333333333334, 48.78644166666667,
     285.4317611111111, 319.529425},
    {"Jupiter at T = 0", 5, -36525.0, 5.202561, 0.04833475, 1.308736111111111, 99.44338611111111,
     273.27754166666665, 225.3283277777778},
    {"Saturn at T = 0", 6, -36525.0, 9.554747, 0.05589232, 2.4925194444444445, 112.79038888888888,
     338.30777222222224, 175.46621666666667},
    {"Uranus at T = 0", 7, -36525.0, 19.21814, 0.0463444, 0.7724638888888888, 73.47709722222223,
     98.07155277777778, 72.64881944444444},
    {"Neptune at T = 0", 8, -36525.0, 30.10957, 0.00899704, 1.7792416666666666, 130.68135833333332,
     276.0459666666667, 37.730669444444445},
    {"Pluto at x = 0", 9, 0.0, 39.3404196125252, 0.24617365396517, 17.16690003784702,
     110.222019291707, 113.368933916592, 15.17008631634665},
    // T = 1: each element is the sum of its coefficients. M is some
    // 149575 degrees, 415 turns and 174.79 degrees (3.05 rad).
    {"Mercury at T = 1", 1, 0.0, 0.3870986, 0.20561421 + 2.046e-05 - 3e-08,
     7.0028805555555556 + 0.0018608333333333333 - 1.8333333333333333e-05,
     47.145944444444446 + 1.1852083333333334 + 0.0001738888888888889,
     28.753752777777777 + 0.37028055555555556 + 0.00012083333333333333,
     102.27938055555556 + 149472.51528888888 + 6.3888888888888885e-06},
    // x = -0.2: the quintics evaluated by hand. M is about -10.87 degrees
    // and is reduced to about -0.19 rad; 2 pi - 0.19 would give the same
    // state, so only the state's mean anomaly can be checked here.
    {"Pluto at x = -0.2", 9, -0.2 * 36525.0, 37.088386076013805, 0.1912087925204112,
     17.16690003784702 + 0.099540497580958 + 0.109500760756332 + 0.050157895615804 +
         0.010180430838359 + 0.000758422117354,
     110.222019291707 - 0.3103158300096 - 0.38807085164684 - 0.2058460544849 - 0.04822464221364 -
         0.00409491142181,
     113.368933916592 - 1.8873670384366 - 1.43049200014904 - 0.39172894681239 - 0.03101532261857 +
         0.00107606848724,
     -10.872642263297335},
};

TEST(PlanetEphemeris, StateHasTheTabulatedElements) {
  for (const ElementsCase& c : elementsCases) {
    SCOPED_TRACE(c.name);
    const auto [r, v] = planetEphemeris(c.mjd2000, c.code);
    const RecoveredOrbit orbit = recoverOrbit(r, v, sunMu);
    // The state is good to a few ulps. a follows from the energy, with a
    // cancellation of at most a factor 2; e, the pericentre direction and
    // the anomaly from the eccentricity vector, whose absolute error of some
    // 1e-15 is divided by e (0.0068 for Venus) in the two angles. The
    // hand-evaluated polynomials add some 1e-15 degrees.
    EXPECT_NEAR(orbit.a, c.a * auKm, 1e-13 * c.a * auKm);
    EXPECT_NEAR(orbit.e, c.e, 1e-13);
    EXPECT_LE(distance(orbit.normal, orbitNormal(c.i * degree, c.raan * degree)), 1e-13);
    EXPECT_LE(distance(orbit.pericentre,
                       pericentreDirection(c.i * degree, c.raan * degree, c.w * degree)),
              1e-12);
    EXPECT_NEAR(angleBetween(orbit.meanAnomaly, c.M * degree), 0.0, 1e-12);
  }
}

TEST(PlanetEphemeris, PlutoReductionKeepsTheSignOfTheMeanAnomaly) {
  // x = -0.2: a mean anomaly of -0.19 rad puts Pluto before pericentre,
  // moving towards the Sun.
  const auto [r, v] = planetEphemeris(-0.2 * 36525.0, 9);
  EXPECT_LT(varnoke::dot(r, v), 0.0);
  EXPECT_NEAR(recoverOrbit(r, v, sunMu).meanAnomaly, -10.872642263297335 * degree, 1e-11);
}

TEST(PlanetEphemeris, EarthStaysInTheReferencePlane) {
  const double epochs[] = {-36525.0, -10000.25, 0.0, 8000.5, 36525.0, 100000.0};
  for (double mjd2000 : epochs) {
    SCOPED_TRACE(mjd2000);
    const auto [r, v] = planetEphemeris(mjd2000, 3);
    EXPECT_EQ(r.z, 0.0);
    EXPECT_EQ(v.z, 0.0);
    EXPECT_GT(varnoke::norm(r), 0.9 * auKm);
  }
}

void expectNaNState(double mjd2000, int code) {
  const auto [r, v] = planetEphemeris(mjd2000, code);
  EXPECT_TRUE(allNaN(r));
  EXPECT_TRUE(allNaN(v));
}

TEST(PlanetEphemeris, PlutoFitFarFromItsOriginGivesNaN) {
  // x = -1: the fitted e is about -3.84.
  expectNaNState(-36525.0, 9);
}

TEST(PlanetEphemeris, CodeWithoutElementsGivesNaN) {
  for (int code : {0, 10, -1, 100}) {
    SCOPED_TRACE(code);
    expectNaNState(0.0, code);
  }
}

}  // namespace
