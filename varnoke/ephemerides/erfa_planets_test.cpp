#include "varnoke/ephemerides/erfa_planets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using varnoke::EphemerisError;
using varnoke::ErfaPlanets;

// ERFA's own test of eraPlan94 (t_erfa_c.c): Mercury at Julian date
// 2400000.5 + 43999.9, heliocentric equatorial J2000, au and au/day. Here
// the same epoch as MJD2000, the state in the ecliptic of J2000 and in km
// and km/s with ERFA's astronomical unit, 149597870.7 km.
TEST(ErfaPlanets, GivesErfaTestStateInTheEclipticFrame) {
  const double equatorialR[3] = {0.2945293959257430832, -0.2452204176601049596,
                                 -0.1615427700571978153};
  const double equatorialV[3] = {0.1413867871404614441e-1, 0.1946548301104706582e-1,
                                 0.8929809783898904786e-2};
  const double e = 84381.448 / 3600.0 * std::acos(-1.0) / 180.0;
  const double au = 149597870.7;
  const double auPerDay = au / 86400.0;
  const auto [r, v] = ErfaPlanets().state(2400000.5 + 43999.9 - 2451544.5, 1);
  // ERFA's tolerance, 1e-11 au (1.5e-3 km), and as much per day.
  EXPECT_NEAR(r.x, equatorialR[0] * au, 1e-11 * au);
  EXPECT_NEAR(r.y, (std::cos(e) * equatorialR[1] + std::sin(e) * equatorialR[2]) * au, 1e-11 * au);
  EXPECT_NEAR(r.z, (-std::sin(e) * equatorialR[1] + std::cos(e) * equatorialR[2]) * au, 1e-11 * au);
  EXPECT_NEAR(v.x, equatorialV[0] * auPerDay, 1e-11 * auPerDay);
  EXPECT_NEAR(v.y, (std::cos(e) * equatorialV[1] + std::sin(e) * equatorialV[2]) * auPerDay,
              1e-11 * auPerDay);
  EXPECT_NEAR(v.z, (-std::sin(e) * equatorialV[1] + std::cos(e) * equatorialV[2]) * auPerDay,
              1e-11 * auPerDay);
}

// Earth is ERFA's body 3, the Earth-Moon barycentre: about 1 au from the
// Sun, in the ecliptic to within the Moon's pull and the planets'
// (a few thousand km), moving at about 30 km/s.
TEST(ErfaPlanets, GivesTheEarthMoonBarycentreForEarth) {
  const auto [r, v] = ErfaPlanets().state(0.0, 3);
  EXPECT_NEAR(std::hypot(r.x, r.y, r.z), 147.1e6, 0.2e6);  // near perihelion on 1 January
  EXPECT_LT(std::abs(r.z), 1e4);
  EXPECT_NEAR(std::hypot(v.x, v.y, v.z), 30.3, 0.1);
}

// Outside 1000 to 3000, where eraPlan94 reports an extrapolation (its test
// at 2400000.5 - 320000 has status 1), and for bodies it has not, the state
// is NaN and the check says why.
TEST(ErfaPlanets, RefusesBodiesAndDatesItDoesNotCover) {
  const struct {
    const char* name;
    varnoke::BodyCode code;
    double mjd2000;
  } nanCases[] = {
      {"ERFA's extrapolated epoch", 3, 2400000.5 - 320000.0 - 2451544.5},
      {"just before 1000", 3, -365250.0 + 0.4},
      {"just after 3000", 8, 365250.0 + 0.6},
      {"Pluto", 9, 0.0},
      {"Sun", 0, 0.0},
      {"custom body", 10, 0.0},
      {"NaN epoch", 4, std::nan("")},
  };
  for (const auto& c : nanCases) {
    SCOPED_TRACE(c.name);
    const auto [r, v] = ErfaPlanets().state(c.mjd2000, c.code);
    EXPECT_TRUE(std::isnan(r.x) && std::isnan(r.y) && std::isnan(r.z));
    EXPECT_TRUE(std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z));
  }
  // the first epoch it holds at
  EXPECT_TRUE(std::isfinite(ErfaPlanets().state(-365250.0 + 0.5, 1).position.x));

  EXPECT_NO_THROW(ErfaPlanets().checkCovers(8, -365249.5, 365250.5));
  const struct {
    const char* name;
    varnoke::BodyCode code;
    double from, to;
    const char* message;
  } checkCases[] = {
      {"Pluto", 9, 0.0, 1.0, "has Mercury to Neptune, not Pluto"},
      {"custom body", 10, 0.0, 1.0, "not the custom body"},
      {"before 1000", 3, -365251.0, 0.0,
       "holds within a Julian millennium of J2000, from 0999-12-24T12:00:00 to "
       "3000-01-08T12:00:00"},
      {"after 3000", 3, 0.0, 365251.0, "the problem needs Earth from 2000-01-01T00:00:00"},
  };
  for (const auto& c : checkCases) {
    SCOPED_TRACE(c.name);
    try {
      ErfaPlanets().checkCovers(c.code, c.from, c.to);
      ADD_FAILURE() << "covered";
    } catch (const EphemerisError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
