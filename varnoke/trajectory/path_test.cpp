/*
 * Compares sampled paths with the states an evaluation kept, and sampled orbits with the closed
 * form of a circle. The path test has to run the evaluator first, because sampleTrajectoryPath
 * only reads the workspace. The orbit tests need no evaluation and build their states from sunMu
 * and auKm.
 */
#include "varnoke/trajectory/path.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testsupport/trajectory_problems.h"
#include "testsupport/vector_checks.h"
#include "varnoke/astro/constants.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {
namespace {

using testsupport::distance;

TEST(SampleTrajectoryPath, MeetsEveryEncounterAndManoeuvreWithinAKilometre) {
  TrajectoryEvaluator evaluator(
      problemWith({earth, venus, earth, mars}, ObjectiveKind::rendezvous));
  // Four bodies take 4 * 4 - 2 = 14 entries: epoch, speed, u and v, then three durations, three
  // manoeuvre fractions, two flyby radius factors and two plane angles.
  const DecisionVector x{
      {3000.0, 3.2, 0.3, 0.6, 150.0, 300.0, 250.0, 0.3, 0.5, 0.6, 1.5, 2.0, 0.4, -1.1}};
  // Run for what it writes to the workspace; the objective value itself is not needed.
  evaluator.objective(x);
  const TrajectoryWorkspace& work = evaluator.workspace();
  for (int samples : {1, 7, 100}) {
    SCOPED_TRACE(samples);
    const std::vector<PathPoint> path = sampleTrajectoryPath(work, samples);
    const std::size_t piece = static_cast<std::size_t>(samples) + 1;
    ASSERT_EQ(path.size(), 3 * 2 * piece);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      // With samples = 7 a piece has 8 points, so leg 1 coasts over points 16 to 23 and flies its
      // arc over 24 to 31.
      const PathPoint& start = path[2 * i * piece];
      const PathPoint& coastEnd = path[2 * i * piece + samples];
      const PathPoint& arcStart = path[(2 * i + 1) * piece];
      const PathPoint& arcEnd = path[(2 * i + 2) * piece - 1];
      EXPECT_LE(distance(start.position, work.positions[i]), 1.0);
      EXPECT_LE(distance(coastEnd.position, work.legs[i].manoeuvrePosition), 1.0);
      EXPECT_LE(distance(arcStart.position, work.legs[i].manoeuvrePosition), 1.0);
      EXPECT_LE(distance(arcEnd.position, work.positions[i + 1]), 1.0);
      EXPECT_EQ(start.mjd2000, work.epochs[i]);
      EXPECT_EQ(coastEnd.mjd2000, arcStart.mjd2000);
      // This epoch is a sum of separately rounded coast and arc times, hence a tolerance where the
      // start epoch is compared exactly.
      EXPECT_NEAR(arcEnd.mjd2000, work.epochs[i + 1], 1e-9);
    }
    // Equal neighbours are allowed because adjoining pieces repeat the epoch at which they meet.
    for (std::size_t j = 1; j < path.size(); ++j) EXPECT_GE(path[j].mjd2000, path[j - 1].mjd2000);
  }
}

// A circular orbit of radius 1 au: v = sqrt(mu / r), period 2 pi sqrt(r^3 / mu).
TEST(SampleOrbit, GoesOnceRoundACircle) {
  const Vector3 position{auKm, 0.0, 0.0};
  const double speed = std::sqrt(sunMu / auKm);
  const Vector3 velocity{0.0, speed, 0.0};
  const double periodDays = twoPi * std::sqrt(auKm * auKm * auKm / sunMu) / secondsPerDay;
  EXPECT_NEAR(orbitalPeriod(position, velocity), periodDays, 1e-9);
  EXPECT_NEAR(periodDays, 365.256, 1e-2);  // the sidereal year

  const std::vector<Vector3> orbit = sampleOrbit(position, velocity, 8);
  ASSERT_EQ(orbit.size(), 9u);
  for (std::size_t j = 0; j < orbit.size(); ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(norm(orbit[j]) / auKm, 1.0, 1e-12);
    // The motion starts on the x axis towards +y, so the angle grows from 0: j = 2 is a quarter
    // turn, at (0, 1) au, and j = 8 is back at (1, 0).
    const double angle = twoPi * static_cast<double>(j) / 8.0;
    EXPECT_NEAR(orbit[j].x / auKm, std::cos(angle), 1e-9);
    EXPECT_NEAR(orbit[j].y / auKm, std::sin(angle), 1e-9);
  }
}

TEST(SampleOrbit, GivesNothingForAStateOnNoEllipse) {
  const Vector3 position{auKm, 0.0, 0.0};
  // At this speed 2 / r equals v^2 / mu; one percent more leaves 2 / r - 2.0402 / r, a negative
  // value and so a hyperbola.
  const double escape = std::sqrt(2.0 * sunMu / auKm);
  for (double speed : {escape * 1.01, std::nan("")}) {
    SCOPED_TRACE(speed);
    EXPECT_TRUE(sampleOrbit(position, {0.0, speed, 0.0}, 8).empty());
    EXPECT_TRUE(std::isnan(orbitalPeriod(position, {0.0, speed, 0.0})));
  }
}

}  // namespace
}  // namespace varnoke
