/*
 * Checks describeTrajectory against a direct evaluation, against dates and angles worked out by
 * hand, and against the geometry of its own velocities. Most cases share one four-body problem and
 * vector from the test support; the timeToDistance case builds its own. Exact comparison is used
 * where the description should hold the very numbers of the evaluation, and a tolerance where the
 * test reaches a value by another route.
 */
#include "varnoke/trajectory/description.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "testsupport/trajectory_problems.h"
#include "testsupport/vector_checks.h"

namespace varnoke {
namespace {

using testsupport::difference;
using testsupport::distance;

constexpr double venusRadius = 6052.0;
constexpr double earthRadius = 6378.0;

// In radians, from 0 to pi, so callers convert to degrees. A vector of length zero gives NaN.
double angleBetween(const Vector3& a, const Vector3& b) {
  return std::acos(dot(a, b) / (norm(a) * norm(b)));
}

TEST(DescribeTrajectory, ListsTheVelocityChangesThatMakeTheObjective) {
  for (ObjectiveKind kind : {ObjectiveKind::orbitInsertion, ObjectiveKind::orbitInsertionPlusLaunch,
                             ObjectiveKind::rendezvous, ObjectiveKind::rendezvousPlusLaunch}) {
    SCOPED_TRACE(objectiveKindName(kind));
    TrajectoryEvaluator evaluator(fourBodyProblem(kind));
    const double objective = evaluator.objective(fourBodyVector);
    const TrajectoryDescription d = describeTrajectory(evaluator, fourBodyVector);
    // The same vector is evaluated twice, directly and inside describeTrajectory, and has to give
    // the same bits both times.
    EXPECT_EQ(d.objective, objective);
    // Four bodies: the launch, three manoeuvres and the arrival.
    ASSERT_EQ(d.deltaV.size(), 5u);
    // In the evaluation's order: manoeuvres and arrival, then the launch.
    double sum = 0.0;
    for (std::size_t i = 1; i < d.deltaV.size(); ++i) sum += d.deltaV[i];
    if (d.launch.counted) sum += d.deltaV[0];
    // Floating-point sums depend on their order, so this exact comparison holds only if the terms
    // are added as the evaluation adds them; starting with the launch could change the last bit.
    EXPECT_EQ(sum, objective);
    EXPECT_EQ(d.launch.counted, kind == ObjectiveKind::orbitInsertionPlusLaunch ||
                                    kind == ObjectiveKind::rendezvousPlusLaunch);
    EXPECT_EQ(d.deltaV[0], d.launch.excessSpeed);
    for (const LegDescription& leg : d.legs) EXPECT_EQ(leg.deltaV, d.deltaV[leg.index + 1]);
    EXPECT_EQ(d.arrival.deltaV, d.deltaV[4]);
    EXPECT_TRUE(d.arrival.counted);  // every one of these kinds adds the arrival's change
  }
}

TEST(DescribeTrajectory, DatesEveryEventInFlightOrder) {
  TrajectoryEvaluator evaluator(fourBodyProblem(ObjectiveKind::rendezvous));
  const TrajectoryDescription d = describeTrajectory(evaluator, fourBodyVector);
  EXPECT_EQ(d.launch.encounter.epoch.mjd2000, 3000.0);
  // 2008 begins on day 2922 and is a leap year; 78 days on is 19 March.
  EXPECT_EQ(d.launch.encounter.epoch.date, "2008-03-19T00:00:00");
  ASSERT_EQ(d.legs.size(), 3u);
  ASSERT_EQ(d.flybys.size(), 2u);
  const double durations[] = {150.0, 300.0, 250.0};
  const double fractions[] = {0.3, 0.5, 0.6};
  // Running epoch at which leg i starts: 3000, 3150, then 3450. The manoeuvres fall on days 3045,
  // 3300 and 3600, and the arrival on day 3700.
  double start = 3000.0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const LegDescription& leg = d.legs[i];
    EXPECT_EQ(leg.duration, durations[i]);
    EXPECT_EQ(leg.coastTime, fractions[i] * durations[i]);
    // Written as a product because the comparison is exact: the duration less the coast time could
    // differ in the last bit.
    EXPECT_EQ(leg.arcTime, (1.0 - fractions[i]) * durations[i]);
    EXPECT_EQ(leg.manoeuvreEpoch.mjd2000, start + fractions[i] * durations[i]);
    start += durations[i];
    // Legs 0 and 1 end at a flyby, leg 2 at the arrival.
    const EncounterState& end = i < 2 ? d.flybys[i].encounter : d.arrival.encounter;
    EXPECT_EQ(end.epoch.mjd2000, start);
  }
  // 3000 + 150 + 300 = 3450: 2009 begins on day 3288, 162 days on.
  EXPECT_EQ(d.flybys[1].encounter.epoch.date, "2009-06-12T00:00:00");
  // The first manoeuvre, 45 days after launch: 2008-05-03.
  EXPECT_EQ(d.legs[0].manoeuvreEpoch.date, "2008-05-03T00:00:00");
  EXPECT_EQ(d.launch.encounter.bodyName, "Earth");
  EXPECT_EQ(d.flybys[0].encounter.bodyName, "Venus");
  EXPECT_EQ(d.arrival.encounter.bodyName, "Mars");
}

TEST(DescribeTrajectory, LaunchAnglesAndExcessVelocityFollowTheVector) {
  TrajectoryEvaluator evaluator(fourBodyProblem(ObjectiveKind::rendezvous));
  const TrajectoryDescription d = describeTrajectory(evaluator, fourBodyVector);
  const LaunchDescription& launch = d.launch;
  EXPECT_EQ(launch.excessSpeed, 3.2);
  // The vector holds a fraction of a full turn: 0.3 is 108 degrees.
  EXPECT_NEAR(launch.inPlaneAngle, 0.3 * 360.0, 1e-12);
  // acos(0.2) is about 78.46 degrees, so the angle is about -11.54: the spacecraft leaves on the
  // side away from the orbit's normal.
  EXPECT_NEAR(launch.outOfPlaneAngle, std::acos(0.2) * 180.0 / pi - 90.0, 1e-12);
  EXPECT_NEAR(norm(launch.excessVelocity), 3.2, 1e-14);
  // The spacecraft leaves with the body's velocity plus the excess.
  testsupport::expectVectorNear(
      difference(launch.encounter.spacecraftVelocityOut, launch.encounter.bodyVelocity),
      launch.excessVelocity, 1e-14);
  // The out-of-plane angle is measured from the plane of the orbit.
  const Vector3 normal = cross(launch.encounter.bodyPosition, launch.encounter.bodyVelocity);
  // The angle to the normal is 90 degrees less the angle out of the plane, here about 101.54,
  // which checks the sign as well as the size.
  EXPECT_NEAR(90.0 - angleBetween(launch.excessVelocity, normal) * 180.0 / pi,
              launch.outOfPlaneAngle, 1e-9);
}

TEST(DescribeTrajectory, ManoeuvresAndFlybysAgreeWithTheirVelocities) {
  TrajectoryEvaluator evaluator(fourBodyProblem(ObjectiveKind::rendezvous));
  const TrajectoryDescription d = describeTrajectory(evaluator, fourBodyVector);
  for (const LegDescription& leg : d.legs) {
    SCOPED_TRACE(leg.index);
    EXPECT_EQ(leg.deltaV, norm(difference(leg.velocityAfter, leg.velocityBefore)));
    // Catches a position left at its default of zero or given in the wrong unit.
    EXPECT_GT(norm(leg.manoeuvrePosition), 0.5 * auKm);
  }
  const double radii[] = {venusRadius, earthRadius};
  const double factors[] = {1.5, 2.0};
  const double mus[] = {324860.0, 398601.19};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const FlybyDescription& flyby = d.flybys[k];
    const EncounterState& at = flyby.encounter;
    // The vector gives the pericentre in body radii: 1.5 * 6052 = 9078 km at Venus and 2 * 6378 =
    // 12756 km at Earth.
    EXPECT_EQ(flyby.pericentreRadius, factors[k] * radii[k]);
    // Altitude leaves out the body's own radius, so Venus gives 0.5 * 6052 = 3026 km.
    EXPECT_NEAR(flyby.altitude, (factors[k] - 1.0) * radii[k], 1e-9);
    const Vector3 in = difference(at.spacecraftVelocityIn, at.bodyVelocity);
    const Vector3 out = difference(at.spacecraftVelocityOut, at.bodyVelocity);
    EXPECT_NEAR(flyby.incomingRelativeSpeed, norm(in), 1e-12);
    // Unpowered: the speed relative to the body is kept.
    EXPECT_NEAR(flyby.outgoingRelativeSpeed, flyby.incomingRelativeSpeed, 1e-12);
    EXPECT_NEAR(norm(out), flyby.incomingRelativeSpeed, 1e-12);
    // The hyperbola turns by delta, sin(delta / 2) = 1 / e, e = 1 + rp v^2 / mu.
    const double v = flyby.incomingRelativeSpeed;
    const double e = 1.0 + flyby.pericentreRadius * v * v / mus[k];
    EXPECT_NEAR(flyby.turnAngle, 2.0 * std::asin(1.0 / e) * 180.0 / pi, 1e-9);
    // Measures the turn from the velocities themselves. They are differences of larger
    // heliocentric ones and then go through acos, hence a wider tolerance than for the formula
    // above.
    EXPECT_NEAR(angleBetween(in, out) * 180.0 / pi, flyby.turnAngle, 1e-6);
  }
  const EncounterState& last = d.arrival.encounter;
  EXPECT_EQ(d.arrival.relativeSpeed,
            norm(difference(last.bodyVelocity, last.spacecraftVelocityIn)));
  // For a rendezvous the whole relative speed is the change counted, so the two are the same
  // number.
  EXPECT_EQ(d.arrival.deltaV, d.arrival.relativeSpeed);  // rendezvous
}

TEST(DescribeTrajectory, TimeToDistanceAddsTheFlybyOfTheLastBody) {
  TrajectoryProblem problem = problemWith({earth, venus, earth}, ObjectiveKind::timeToDistance);
  problem.targetDistance = 5.0;
  problem.totalDeltaVThreshold = 100.0;
  problem.onboardDeltaVThreshold = 100.0;
  const DecisionVector x{{3000.0, 3.2, 0.3, 0.6, 150.0, 300.0, 0.3, 0.5, 1.5, 0.4, 2.0, -1.1}};
  TrajectoryEvaluator evaluator(problem);
  const TrajectoryDescription d = describeTrajectory(evaluator, x);
  // Three bodies would have one flyby, at Venus; timeToDistance adds the one at the final Earth.
  ASSERT_EQ(d.flybys.size(), 2u);
  EXPECT_EQ(d.flybys[1].encounter.body, earth);
  // The last body takes the second pericentre factor of the vector, 2.0, which gives 12756 km.
  EXPECT_EQ(d.flybys[1].pericentreRadius, 2.0 * earthRadius);
  // The last body is passed without a manoeuvre, so its entry is zero and countedAs says so in
  // words.
  EXPECT_EQ(d.arrival.deltaV, 0.0);
  EXPECT_EQ(d.arrival.countedAs, "nothing");
  EXPECT_FALSE(d.arrival.counted);
}

TEST(DescribeTrajectory, RejectsAVectorOfTheWrongLength) {
  TrajectoryEvaluator evaluator(fourBodyProblem(ObjectiveKind::rendezvous));
  // Two entries, far fewer than four bodies need. The exception comes from the evaluation, the
  // first step of describeTrajectory.
  const DecisionVector shorter{{3000.0, 3.2}};
  EXPECT_THROW(describeTrajectory(evaluator, shorter), std::invalid_argument);
}

}  // namespace
}  // namespace varnoke
