/*
 * Checks SpkEphemeris against two small kernels whose motions are known in closed form through
 * knownState. Expected states are built independently, by summing those motions, taking off the
 * Sun's and turning the result to the ecliptic, and are compared with what the chained segments
 * give. Other tests cover the edges of coverage, where a state must be NaN and the check must
 * throw a message with the right body and date, and the identity string, which must change with
 * whatever changes the answers.
 */
#include "varnoke/ephemerides/spk_ephemeris.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testsupport/spk_test_motions.h"

namespace {

using varnoke::EphemerisError;
using varnoke::SpkEphemeris;
using varnoke::SpkFile;
using varnoke::Vector3;
using varnoke::testsupport::knownState;

const std::string planets = std::string(VARNOKE_SPK_TESTDATA) + "/planets_ltl.bsp";
const std::string smallBody = std::string(VARNOKE_SPK_TESTDATA) + "/small_body_big.bsp";
constexpr std::int32_t customBody = 2000001;

// The order is part of the tests: messages list the planets' kernel first, and the identity test
// compares against the reverse order.
SpkEphemeris bothKernels() {
  return SpkEphemeris({SpkFile::open(planets), SpkFile::open(smallBody)}, customBody);
}

// The equatorial J2000 vector in the ecliptic of J2000: about x by the
// obliquity 84381.448 arcseconds.
Vector3 ecliptic(const double v[3]) {
  const double e = 84381.448 / 3600.0 * std::acos(-1.0) / 180.0;
  return {v[0], std::cos(e) * v[1] + std::sin(e) * v[2], -std::sin(e) * v[1] + std::cos(e) * v[2]};
}

// A body's known heliocentric state, the sum of its chain's known motions
// less the Sun's (all equatorial, the small body's ecliptic already).
struct ChainCase {
  const char* name;
  varnoke::BodyCode code;
  // One motion for each link of the chain, each relative to its centre: {399, 3} is Earth about
  // the Earth-Moon barycentre plus that point about the solar-system barycentre.
  std::vector<std::int32_t> added;  // known motions added up
  // False where the chain ends at the Sun and the sum is heliocentric already.
  bool lessTheSun;
  // False where the known motion is given in the ecliptic, so that turning it again would be
  // wrong.
  bool equatorial;
  double mjd2000;
};

const ChainCase chainCases[] = {
    {"Earth through the Earth-Moon barycentre", 3, {399, 3}, true, true, 123.4},
    {"Earth at the kernel's start", 3, {399, 3}, true, true, -200.0},
    {"Earth at the kernel's end", 3, {399, 3}, true, true, 1800.0},
    {"Mars in its first segment", 4, {4}, true, true, 321.0},
    {"Mars where its segments meet", 4, {4}, true, true, 800.0},
    {"Mars in its second segment", 4, {4}, true, true, 1500.25},
    {"small body about the Sun, ecliptic", 10, {2000001}, false, false, 250.0},
    {"small body where the later segment wins", 10, {-2000001}, false, true, 500.0},
    {"small body after the later segment", 10, {2000001}, false, false, 600.5},
};

// 1e-6 km and 1e-9 km/s: the interpolants' rounding, as in spk_file_test.
TEST(SpkEphemeris, ChainsSegmentsToHeliocentricEclipticStates) {
  const SpkEphemeris kernels = bothKernels();
  for (const ChainCase& c : chainCases) {
    SCOPED_TRACE(c.name);
    double r[3] = {0, 0, 0}, v[3] = {0, 0, 0}, rk[3], vk[3];
    for (const std::int32_t motion : c.added) {
      knownState(motion, c.mjd2000, rk, vk);
      for (int k = 0; k < 3; ++k) r[k] += rk[k], v[k] += vk[k];
    }
    if (c.lessTheSun) {
      // Motion 10 is the Sun's own about the solar-system barycentre, taken off at the same epoch.
      knownState(10, c.mjd2000, rk, vk);
      for (int k = 0; k < 3; ++k) r[k] -= rk[k], v[k] -= vk[k];
    }
    // The sum is turned once here, whereas the class turns link by link; rotation is linear, so
    // the two must agree to rounding.
    const Vector3 er = c.equatorial ? ecliptic(r) : Vector3{r[0], r[1], r[2]};
    const Vector3 ev = c.equatorial ? ecliptic(v) : Vector3{v[0], v[1], v[2]};
    const auto [position, velocity] = kernels.state(c.mjd2000, c.code);
    EXPECT_NEAR(position.x, er.x, 1e-6);
    EXPECT_NEAR(position.y, er.y, 1e-6);
    EXPECT_NEAR(position.z, er.z, 1e-6);
    EXPECT_NEAR(velocity.x, ev.x, 1e-9);
    EXPECT_NEAR(velocity.y, ev.y, 1e-9);
    EXPECT_NEAR(velocity.z, ev.z, 1e-9);
  }
}

// The epochs lie a tenth of a day beyond the ends that the test above finds covered, so a span
// stretched by extrapolation would show up here.
TEST(SpkEphemeris, GivesNaNWhereTheKernelsDoNotReach) {
  const SpkEphemeris kernels = bothKernels();
  const struct {
    const char* name;
    varnoke::BodyCode code;
    double mjd2000;
  } cases[] = {
      {"Earth before the kernel", 3, -200.1},
      {"Earth after the kernel", 3, 1800.1},
      {"Jupiter, not in the kernels", 5, 100.0},
      {"small body after its segments", 10, 1000.1},
      {"NaN epoch", 3, std::nan("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [r, v] = kernels.state(c.mjd2000, c.code);
    // All six components are required, so that a partly summed chain cannot leak out as a
    // half-valid state.
    EXPECT_TRUE(std::isnan(r.x) && std::isnan(r.y) && std::isnan(r.z));
    EXPECT_TRUE(std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z));
  }
}

// Whether the kernels cover a body over a span, told before any state is
// wanted: the message names the kernels, the body and the dates.
TEST(SpkEphemeris, ChecksCoverageOfBodyAndDates) {
  const SpkEphemeris kernels = bothKernels();
  EXPECT_NO_THROW(kernels.checkCovers(3, -200.0, 1800.0));
  // The segments share the instant 800, which has to count as continuous cover.
  EXPECT_NO_THROW(kernels.checkCovers(4, -200.0, 1800.0));  // across its two segments
  EXPECT_NO_THROW(kernels.checkCovers(10, 0.0, 1000.0));
  // The date in a message depends on how cover fails. From -300 nothing holds the start, so the
  // start itself is named: "at" 1999-03-07. From 0 to 2000 the cover runs out at day 1800, so that
  // end is named: "after" 2004-12-05.
  const struct {
    const char* name;
    varnoke::BodyCode code;
    double from, to;
    const char* message;
  } cases[] = {
      {"Jupiter", 5, 0.0, 10.0, "Jupiter (NAIF body 5): no kernel has NAIF body 5"},
      {"Earth too early", 3, -300.0, 0.0, "do not give NAIF body 399 at 1999-03-07T00:00:00"},
      {"Earth too late", 3, 0.0, 2000.0, "do not give NAIF body 399 after 2004-12-05T00:00:00"},
      {"small body too late", 10, 0.0, 1001.0, "the custom body (NAIF body 2000001)"},
      {"NaN dates", 3, std::nan(""), 0.0, "do not give NAIF body 399"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      kernels.checkCovers(c.code, c.from, c.to);
      ADD_FAILURE() << "covered";
    } catch (const EphemerisError& e) {
      const std::string message = e.what();
      // A search backwards from position 0 can match only at the beginning, so this tests for the
      // prefix: both kernels' paths in loading order.
      EXPECT_EQ(message.rfind(planets + ", " + smallBody + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
  // Without the planets' kernel, Earth has no chain; Mars's centre, the
  // solar-system barycentre, needs the Sun's segments too.
  const SpkEphemeris small({SpkFile::open(smallBody)}, customBody);
  // Fails at the first link, as no segment here has target 399.
  EXPECT_THROW(small.checkCovers(3, 0.0, 10.0), EphemerisError);
  // The small body's centre is the Sun, so its chain ends there and needs nothing from the
  // planets' kernel.
  EXPECT_NO_THROW(small.checkCovers(10, 0.0, 1000.0));
}

// Equal inputs opened afresh must give equal text; then one thing at a time is changed: the
// kernels' order, the custom body's code and the number of kernels. Each can change the states
// returned, so each must change the identity.
TEST(SpkEphemeris, IdentityFollowsContentsNotPlaces) {
  const std::string both = bothKernels().identity();
  EXPECT_EQ(both, bothKernels().identity());
  EXPECT_NE(
      both,
      SpkEphemeris({SpkFile::open(smallBody), SpkFile::open(planets)}, customBody).identity());
  EXPECT_NE(both, SpkEphemeris({SpkFile::open(planets), SpkFile::open(smallBody)}, 3).identity());
  EXPECT_NE(both, SpkEphemeris({SpkFile::open(planets)}, customBody).identity());
}

}  // namespace
