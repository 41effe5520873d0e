#include "varnoke/trajectory/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "testsupport/lambert_reports.h"
#include "testsupport/trajectory_problems.h"
#include "varnoke/astro/constants.h"
#include "varnoke/ephemeris/planets.h"
#include "varnoke/trajectory/detail/legs.h"

namespace varnoke {
namespace {

using testsupport::lambertReports;

const double nan = std::numeric_limits<double>::quiet_NaN();

double evaluated(const DecisionVector& x, const TrajectoryProblem& problem,
                 TrajectoryWorkspace& work, double initial = 0.0) {
  return evaluateTrajectory(x, problem, work).value_or(initial);
}

// The legs flown one by one, in the order of the model, on a fresh workspace.
std::vector<double> legByLegChanges(const DecisionVector& x, const TrajectoryProblem& problem) {
  const int n = static_cast<int>(problem.sequence.size());
  TrajectoryWorkspace work{problem};
  encounterStates(x, problem, work);
  std::vector<double> changes;
  Vector3 velocity;
  changes.push_back(departureLeg(x, problem, work, velocity));
  for (int k = 0; k + 2 < n; ++k) {
    Vector3 next;
    changes.push_back(flybyLeg(x, problem, work, k, velocity, next));
    velocity = next;
  }
  arrivalDeltaV(problem, work, velocity);
  changes.push_back(work.deltaV[n - 1]);
  return changes;
}

double sumFromOne(const std::vector<double>& dv) {
  double sum = 0.0;
  for (std::size_t i = 1; i < dv.size(); ++i) sum += dv[i];
  return sum;
}

TEST(EvaluateTrajectory, DeltaVHoldsLaunchManoeuvresAndArrivalInFlightOrder) {
  for (ObjectiveKind kind : {ObjectiveKind::orbitInsertion, ObjectiveKind::rendezvous}) {
    SCOPED_TRACE(objectiveKindName(kind));
    TrajectoryProblem problem = fourBodyProblem(kind);
    TrajectoryWorkspace work{problem};
    const std::vector<double> legs = legByLegChanges(fourBodyVector, problem);
    const double objective = evaluated(fourBodyVector, problem, work);

    ASSERT_EQ(work.deltaV.size(), 5u);
    EXPECT_EQ(work.deltaV[0], 3.2);
    for (std::size_t i = 0; i < legs.size(); ++i) EXPECT_EQ(work.deltaV[i + 1], legs[i]);
    EXPECT_TRUE(std::isfinite(objective));
    // The launch is not part of the sum.
    EXPECT_EQ(objective, sumFromOne(work.deltaV));

    // The record's arrays from the last run are overwritten, never summed.
    const std::vector<double> first = work.deltaV;
    EXPECT_EQ(evaluated(fourBodyVector, problem, work), objective);
    EXPECT_EQ(work.deltaV, first);
  }
}

TEST(EvaluateTrajectory, WithLaunchKindsAddTheExcessSpeedOnce) {
  const ObjectiveKind pairs[][2] = {
      {ObjectiveKind::orbitInsertion, ObjectiveKind::orbitInsertionPlusLaunch},
      {ObjectiveKind::rendezvous, ObjectiveKind::rendezvousPlusLaunch}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(objectiveKindName(pair[1]));
    TrajectoryProblem without = fourBodyProblem(pair[0]);
    TrajectoryProblem with = fourBodyProblem(pair[1]);
    TrajectoryWorkspace withoutWork{without};
    TrajectoryWorkspace withWork{with};
    const double base = evaluated(fourBodyVector, without, withoutWork);
    EXPECT_EQ(evaluated(fourBodyVector, with, withWork), base + 3.2);
    EXPECT_EQ(withWork.deltaV, withoutWork.deltaV);
  }
}

TEST(EvaluateTrajectory, UnlistedKindsHaveNoObjective) {
  for (int kind : {5, 6, 7, -1}) {
    SCOPED_TRACE(kind);
    TrajectoryProblem problem = fourBodyProblem(static_cast<ObjectiveKind>(kind));
    TrajectoryWorkspace work{problem};
    EXPECT_FALSE(evaluateTrajectory(fourBodyVector, problem, work).has_value());
    EXPECT_EQ(work.deltaV[0], 3.2);
    EXPECT_TRUE(std::isfinite(work.deltaV[1]));
    EXPECT_EQ(work.deltaV[4], 0.0);  // no change at the last body
  }
}

// Six entries and nothing beyond them: a flyby would read entries 6 and up.
TEST(EvaluateTrajectory, TwoBodiesRunNoFlyby) {
  const DecisionVector x{{2000.0, 2.5, 0.1, 0.4, 260.0, 0.3}};
  TrajectoryProblem problem = problemWith({earth, mars}, ObjectiveKind::rendezvous);
  TrajectoryWorkspace work{problem};
  const std::vector<double> legs = legByLegChanges(x, problem);
  const double objective = evaluated(x, problem, work);

  ASSERT_EQ(legs.size(), 2u);
  EXPECT_EQ(work.deltaV, (std::vector<double>{2.5, legs[0], legs[1]}));
  EXPECT_EQ(objective, 0.0 + legs[0] + legs[1]);
}

// A manoeuvre fraction of 1 leaves no time for that leg's Lambert arc: the
// solver prints its line once, that leg is NaN, the later ones inherit a NaN
// velocity without printing, and the objective is NaN.
TEST(EvaluateTrajectory, NoLambertArcGivesNaNAndOneLine) {
  for (int leg = 0; leg < 3; ++leg) {
    SCOPED_TRACE(leg);
    DecisionVector x = fourBodyVector;
    x.entries[7 + leg] = 1.0;
    TrajectoryProblem problem = fourBodyProblem(ObjectiveKind::rendezvous);
    TrajectoryWorkspace work{problem};
    double objective = 0.0;
    EXPECT_EQ(lambertReports([&] { objective = evaluated(x, problem, work); }), lambertLine);
    EXPECT_TRUE(std::isnan(objective));
    for (int i = 0; i < leg; ++i) EXPECT_TRUE(std::isfinite(work.deltaV[1 + i]));
    for (int i = leg; i < 4; ++i) EXPECT_TRUE(std::isnan(work.deltaV[1 + i]));
  }
}

// The radius table stops at Saturn and the gravitational-parameter table at
// Neptune: a problem that needs a missing entry evaluates to NaN.
struct MissingTableEntryCase {
  const char* name;
  std::vector<BodyCode> sequence;
  ObjectiveKind kind;
};

const MissingTableEntryCase missingTableEntryCases[] = {
    {"flyby of Uranus", {earth, 7, mars}, ObjectiveKind::rendezvous},
    {"flyby of Neptune", {earth, 8, mars}, ObjectiveKind::rendezvous},
    {"flyby of Pluto", {earth, 9, mars}, ObjectiveKind::rendezvous},
    {"flyby of the custom body", {earth, firstCustomBody, mars}, ObjectiveKind::rendezvous},
    {"insertion at Pluto", {earth, 9}, ObjectiveKind::orbitInsertion},
    {"insertion at Pluto, launch counted", {earth, 9}, ObjectiveKind::orbitInsertionPlusLaunch},
};

TrajectoryProblem withCustomBody(const std::vector<BodyCode>& sequence, ObjectiveKind kind) {
  TrajectoryProblem problem = problemWith(sequence, kind);
  const double elements[6] = {2.5, 0.3, 5.0, 40.0, 10.0, 0.0};
  for (int k = 0; k < 6; ++k) problem.customElements[k] = elements[k];
  problem.customEpoch = 53000.0;
  problem.targetPericentreRadius = 2000.0;
  return problem;
}

TEST(EvaluateTrajectory, MissingTableEntryGivesNaN) {
  for (const MissingTableEntryCase& c : missingTableEntryCases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.sequence.size());
    DecisionVector x{{2000.0, 2.5, 0.1, 0.4, 200.0, 300.0, 0.3, 0.4, 1.5, 0.2}};
    x.entries.resize(decisionVectorSize(n, c.kind));
    if (n == 2) x.entries[5] = 0.3;  // the fraction of the only leg
    TrajectoryProblem problem = withCustomBody(c.sequence, c.kind);
    TrajectoryWorkspace work{problem};
    EXPECT_TRUE(std::isnan(evaluated(x, problem, work)));
  }
}

TEST(EvaluateTrajectory, RendezvousAtPlutoNeedsNoTableEntry) {
  const DecisionVector x{{2000.0, 2.5, 0.1, 0.4, 3000.0, 0.3}};
  TrajectoryProblem problem = problemWith({earth, 9}, ObjectiveKind::rendezvous);
  TrajectoryWorkspace work{problem};
  EXPECT_TRUE(std::isfinite(evaluated(x, problem, work)));
}

// Body 1 at exactly the custom body's element epoch: x[0] + x[4] = 300
// MJD2000 days is Julian date 2451844.5, which is MJD 51844. With mean
// anomaly 0 and no angles the body is at pericentre on +x, a (1 - e) = 1 AU
// from the Sun, moving along +y at sqrt(mu (1 + e) / (a (1 - e))).
TEST(EncounterStates, DatesEachBodyByTheLegsBeforeIt) {
  TrajectoryProblem problem =
      problemWith({earth, earth, firstCustomBody}, ObjectiveKind::rendezvous);
  TrajectoryWorkspace work{problem};
  const double elements[6] = {2.0, 0.5, 0.0, 0.0, 0.0, 0.0};
  for (int k = 0; k < 6; ++k) problem.customElements[k] = elements[k];
  problem.customEpoch = 51844.0;
  const DecisionVector x{{100.0, 0.0, 0.0, 0.0, 150.0, 50.0, 0.5, 0.5, 2.0, 0.0}};
  encounterStates(x, problem, work);

  for (int i = 0; i < 2; ++i) {
    const auto [position, velocity] = planetEphemeris(i == 0 ? 100.0 : 250.0, earth);
    EXPECT_EQ(work.positions[i].x, position.x);
    EXPECT_EQ(work.positions[i].y, position.y);
    EXPECT_EQ(work.velocities[i].z, velocity.z);
  }
  const Vector3& r = work.positions[2];
  const Vector3& v = work.velocities[2];
  // Kepler's equation is solved to 1e-13 rad.
  EXPECT_NEAR(r.x, auKm, 1e-12 * auKm);
  EXPECT_NEAR(r.y, 0.0, 1e-12 * auKm);
  EXPECT_NEAR(r.z, 0.0, 1e-12 * auKm);
  const double speed = std::sqrt(sunMu * 1.5 / auKm);
  EXPECT_NEAR(v.x, 0.0, 1e-12 * speed);
  EXPECT_NEAR(v.y, speed, 1e-12 * speed);
  EXPECT_NEAR(v.z, 0.0, 1e-12 * speed);
}

// Kind 5 on Earth to Mars; the last two entries are the final flyby's
// radius factor and plane angle.
class TimeToDistanceTest : public testing::Test {
 protected:
  TimeToDistanceTest() {
    problem.totalDeltaVThreshold = 1e6;
    problem.onboardDeltaVThreshold = 1e6;
  }

  // t0, v_inf, u, v, T_0, eta_0, rho, gamma.
  static DecisionVector vector(double days, double eta, double radiusFactor) {
    return {{2500.0, 3.0, 0.2, 0.5, days, eta, radiusFactor, 0.3}};
  }

  TrajectoryProblem problem = problemWith({earth, mars}, ObjectiveKind::timeToDistance);
  TrajectoryWorkspace work{problem};
};

// With the manoeuvre at Earth, 400 days is longer than any parabolic flight
// between 1 and 1.7 AU (at most (2/3) sqrt(2) s^1.5 with s <= 2.7 AU, some 4
// time units of 58 days), so the arc is an ellipse of a few AU; a pass at
// 1e30 radii does not turn it.
TEST_F(TimeToDistanceTest, DistanceBeyondTheApocentreIsNeverReached) {
  problem.targetDistance = 1e6;
  EXPECT_EQ(evaluated(vector(400.0, 0.0, 1e30), problem, work), 100000.0);
  EXPECT_EQ(work.deltaV[2], 0.0);  // kind 5 changes nothing at the last body
}

// Mars is never within 0.5 AU of the Sun: the time to the distance is the
// fixed 12 time units of AU / sqrt(sunMu / AU) seconds each.
TEST_F(TimeToDistanceTest, DistanceAlreadyPassedCountsTwelveTimeUnits) {
  problem.targetDistance = 0.5;
  const double twelveUnitsDays = 12.0 * auKm / std::sqrt(sunMuOverAu) / secondsPerDay;
  const double expected = (twelveUnitsDays + 400.0) / daysPerYear;
  const double years = evaluated(vector(400.0, 0.4, 2.0), problem, work);
  EXPECT_NEAR(years, expected, 1e-14 * expected);
  EXPECT_NEAR(twelveUnitsDays, 697.6, 0.1);  // 12 x 58.13 days
}

// Each km/s beyond a threshold costs ten years (3652.5 days).
TEST_F(TimeToDistanceTest, BudgetExcessCostsTenYearsPerKmPerSecond) {
  problem.targetDistance = 0.5;
  const double withinBudget = evaluated(vector(400.0, 0.4, 2.0), problem, work);
  const double total = work.deltaV[0] + work.deltaV[1] + work.deltaV[2];
  const double onboard = work.deltaV[1] + work.deltaV[2];

  problem.onboardDeltaVThreshold = onboard - 0.5;
  EXPECT_NEAR(evaluated(vector(400.0, 0.4, 2.0), problem, work), withinBudget + 5.0, 1e-12);

  problem.totalDeltaVThreshold = total - 0.25;
  EXPECT_NEAR(evaluated(vector(400.0, 0.4, 2.0), problem, work), withinBudget + 7.5, 1e-12);

  problem.totalDeltaVThreshold = 0.0;
  problem.onboardDeltaVThreshold = 0.0;
  EXPECT_NEAR(evaluated(vector(400.0, 0.4, 2.0), problem, work),
              withinBudget + 10.0 * (total + onboard), 1e-10);
}

TEST_F(TimeToDistanceTest, NaNThresholdGivesNaN) {
  problem.targetDistance = 0.5;
  problem.totalDeltaVThreshold = nan;
  EXPECT_TRUE(std::isnan(evaluated(vector(400.0, 0.4, 2.0), problem, work)));
}

// Five days from Earth to Mars is far below the parabolic time (over 17
// days): the arc is a fast hyperbola, unturned by the distant pass, and a
// hyperbola reaches every distance.
TEST_F(TimeToDistanceTest, ReachableDistanceAddsAPositiveTime) {
  problem.targetDistance = 100.0;
  const double years = evaluated(vector(5.0, 0.0, 1e30), problem, work);
  EXPECT_TRUE(std::isfinite(years));
  EXPECT_GT(years, 5.0 / daysPerYear);
  EXPECT_NE(years, 100000.0);
}

TEST_F(TimeToDistanceTest, LastBodyWithoutRadiusGivesNaN) {
  problem.sequence[1] = 7;
  problem.targetDistance = 100.0;
  EXPECT_TRUE(std::isnan(evaluated(vector(3000.0, 0.4, 2.0), problem, work)));
}

TEST_F(TimeToDistanceTest, NoLambertArcGivesNaNNotNeverReached) {
  problem.targetDistance = 1e6;
  DecisionVector x = vector(400.0, 0.0, 1e30);
  x.entries[5] = 1.0;
  double years = 0.0;
  EXPECT_EQ(lambertReports([&] { years = evaluated(x, problem, work); }), lambertLine);
  EXPECT_TRUE(std::isnan(years));
}

}  // namespace
}  // namespace varnoke
