#include "varnoke/trajectory/detail/legs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "testsupport/lambert_reports.h"
#include "testsupport/trajectory_problems.h"
#include "testsupport/vector_checks.h"
#include "varnoke/astro/constants.h"

namespace varnoke {
namespace {

const double pi = std::acos(-1.0);
const double nan = std::numeric_limits<double>::quiet_NaN();

// The Lambert solver stops at 1e-11 in its log variable and the coast solves
// Kepler's equation to 1e-13: a millimetre per second is far above what both
// leave behind and far below every wrong choice of direction, index or time.
const double arcTolerance = 1e-6;  // km/s

using testsupport::allNaN;
using testsupport::difference;
using testsupport::expectVectorNear;
using testsupport::lambertReports;
using testsupport::scaled;
using testsupport::sum;

// A piece of a heliocentric ellipse (semi-major axis a, eccentricity e) from
// the end of its minor axis (E = pi/2, distance a) to its apocentre (E = pi),
// its plane tilted by beta about the x axis and the start point on +x. At the
// start the speed is n a (vis-viva at r = a), n a e of it radial and n b
// tangential; the apocentre lies acos(e) ahead at a (1 + e), with speed
// n b / (1 + e); the flight time is the mean-anomaly step (pi/2 + e) / n.
struct KnownArc {
  Vector3 start;
  Vector3 startVelocity;
  Vector3 end;
  Vector3 endVelocity;
  double days;
};

KnownArc minorAxisToApocentre(double a, double e, double beta) {
  const double n = std::sqrt(sunMu / (a * a * a));
  const double b = a * std::sqrt(1.0 - e * e);
  // x' along the start point, y' the direction of motion there.
  auto tilted = [beta](double xp, double yp) {
    return Vector3{xp, yp * std::cos(beta), yp * std::sin(beta)};
  };
  const double apocentreSpeed = n * b / (1.0 + e);
  return {tilted(a, 0.0), tilted(n * a * e, n * b), tilted(a * e * (1.0 + e), b * (1.0 + e)),
          tilted(-apocentreSpeed * b / a, apocentreSpeed * e), (pi / 2 + e) / n / secondsPerDay};
}

const KnownArc tiltedArc = minorAxisToApocentre(1.2 * auKm, 0.25, pi / 6);

// Two bodies, the first on +x moving along +y, so that its launch frame is
// i = +y, k = +z and j = k x i = -x; the second at the end of tiltedArc.
class DepartureLegTest : public testing::Test {
 protected:
  void SetUp() override {
    work.positions[0] = tiltedArc.start;
    work.velocities[0] = {0.0, bodySpeed, 0.0};
    work.positions[1] = tiltedArc.end;
  }

  // t0, v_inf, u, v, T_0, eta_0.
  DecisionVector launch(double speed, double u, double v, double eta = 0.0) const {
    return {{0.0, speed, u, v, tiltedArc.days, eta}};
  }

  const double bodySpeed = 0.9 * std::sqrt(sunMu / (1.2 * auKm));
  TrajectoryProblem problem = problemWith({earth, mars}, ObjectiveKind::rendezvous);
  TrajectoryWorkspace work{problem};
};

struct LaunchDirectionCase {
  const char* name;
  double u;
  double v;
  Vector3 direction;  // of v_inf in the heliocentric frame
};

const double halfRoot2 = std::sqrt(0.5);
const double halfRoot3 = std::sqrt(0.75);

// theta = 2 pi u in the body's orbital plane from its velocity towards j,
// phi = acos(2 v - 1) - pi/2 out of it: v = 0.5 in plane, 0 along +k, 1
// along -k, 0.75 at -30 degrees.
const LaunchDirectionCase launchDirectionCases[] = {
    {"u 0, v 0.5: along the body's velocity", 0.0, 0.5, {0, 1, 0}},
    {"u 0.125, v 0.5: in plane, 45 degrees", 0.125, 0.5, {-halfRoot2, halfRoot2, 0}},
    {"u 0.25, v 0.5: in plane, towards j", 0.25, 0.5, {-1, 0, 0}},
    {"u 0.5, v 0.5: against the body's velocity", 0.5, 0.5, {0, -1, 0}},
    {"u 0.3, v 0: along +k", 0.3, 0.0, {0, 0, 1}},
    {"u 0.7, v 1: along -k", 0.7, 1.0, {0, 0, -1}},
    {"u 0, v 0.75: 30 degrees below the plane", 0.0, 0.75, {0, halfRoot3, -0.5}},
};

// With eta = 0 the manoeuvre is made at the body, where the arc leaves with
// tiltedArc.startVelocity: the manoeuvre is what the launch left undone.
TEST_F(DepartureLegTest, LaunchesAlongTheDirectionOfUAndV) {
  const double speed = 5.0;
  for (const LaunchDirectionCase& c : launchDirectionCases) {
    SCOPED_TRACE(c.name);
    const Vector3 launched = sum(work.velocities[0], scaled(c.direction, speed));
    const double expected = norm(difference(tiltedArc.startVelocity, launched));
    Vector3 arrival;
    const double dv = departureLeg(launch(speed, c.u, c.v), problem, work, arrival);
    EXPECT_NEAR(dv, expected, arcTolerance);
    EXPECT_EQ(work.deltaV[0], dv);
    expectVectorNear(arrival, tiltedArc.endVelocity, arcTolerance);
  }
}

TEST_F(DepartureLegTest, NoExcessSpeedLeavesWithTheBodysVelocity) {
  const double expected = norm(difference(tiltedArc.startVelocity, work.velocities[0]));
  for (const LaunchDirectionCase& c : launchDirectionCases) {
    SCOPED_TRACE(c.name);
    Vector3 arrival;
    EXPECT_NEAR(departureLeg(launch(0.0, c.u, c.v), problem, work, arrival), expected,
                arcTolerance);
  }
}

TEST_F(DepartureLegTest, OutOfPlaneParameterBeyondOneGivesNaN) {
  Vector3 arrival;
  EXPECT_TRUE(std::isnan(departureLeg(launch(5.0, 0.0, 1.5), problem, work, arrival)));
  EXPECT_TRUE(std::isnan(departureLeg(launch(5.0, 0.0, -0.5), problem, work, arrival)));
}

// Launched onto the arc itself, the spacecraft coasts along it for eta T and
// the Lambert arc over the rest of the leg is the same ellipse: wherever the
// manoeuvre point lies, nothing is left to change.
TEST_F(DepartureLegTest, LaunchOntoTheArcNeedsNoManoeuvreAtAnyFraction) {
  work.velocities[0] = tiltedArc.startVelocity;
  for (double eta : {0.0, 0.25, 0.5, 0.9}) {
    SCOPED_TRACE(eta);
    Vector3 arrival;
    EXPECT_NEAR(departureLeg(launch(0.0, 0.3, 0.4, eta), problem, work, arrival), 0.0,
                arcTolerance);
    expectVectorNear(arrival, tiltedArc.endVelocity, arcTolerance);
  }
}

// Body 1 on the z axis makes w = r_D x r_1 have w.z = r_D.x 0 - r_D.y 0 = 0
// exactly. The long way over three quarters of the circular period is the
// circle through both points run from +x towards -z: it leaves along -z at
// circular speed and arrives at +z moving along +x. (The short way over that
// time would leave with a +z component.)
TEST_F(DepartureLegTest, ZeroNormalComponentTakesTheLongWay) {
  const double R = auKm;
  const double circular = std::sqrt(sunMu / R);
  const double period = 2 * pi * std::sqrt(R * R * R / sunMu);
  work.positions[0] = {R, 0.0, 0.0};
  work.velocities[0] = {0.0, 0.0, -0.8 * circular};
  work.positions[1] = {0.0, 0.0, R};
  const DecisionVector x{{0.0, 0.0, 0.0, 0.5, 0.75 * period / secondsPerDay, 0.0}};

  Vector3 arrival;
  EXPECT_NEAR(departureLeg(x, problem, work, arrival), 0.2 * circular, arcTolerance);
  expectVectorNear(arrival, {circular, 0.0, 0.0}, arcTolerance);
}

// An arc time (1 - eta) T that is not positive gets no Lambert arc: the
// solver says so once and the leg reports NaN instead of stale values.
struct NoArcCase {
  const char* name;
  double days;
  double eta;
};

const NoArcCase noArcCases[] = {
    {"manoeuvre at the end of the leg", 300.0, 1.0},
    {"zero duration", 0.0, 0.5},
    {"negative duration", -20.0, 0.5},
    {"manoeuvre beyond the end", 300.0, 1.5},
};

TEST_F(DepartureLegTest, NoLambertArcGivesNaNAndOneLine) {
  for (const NoArcCase& c : noArcCases) {
    SCOPED_TRACE(c.name);
    DecisionVector x = launch(2.0, 0.1, 0.5, c.eta);
    x.entries[4] = c.days;
    Vector3 arrival{1.0, 2.0, 3.0};
    double dv = 0.0;
    EXPECT_EQ(lambertReports([&] { dv = departureLeg(x, problem, work, arrival); }), lambertLine);
    EXPECT_TRUE(std::isnan(dv));
    EXPECT_TRUE(std::isnan(work.deltaV[0]));
    EXPECT_TRUE(allNaN(arrival));
  }
}

// A flyby with |v_rel| = 4 km/s, mu = 400000 km^3/s^2 and rp = 25000 km:
// e = 1 + 25000 * 16 / 400000 = 2 exactly, so the turn is 2 asin(1/2) =
// 60 degrees. With v_rel along +x and the body moving along +y, e1 = +x,
// e2 = e1 x +y = +z and e3 = e1 x e2 = -y, and the outgoing relative velocity
// is 4 (cos 60, -sin gamma sin 60, cos gamma sin 60).
const Vector3 bodyVelocity{0.0, 30.0, 0.0};
const Vector3 incoming{4.0, 30.0, 0.0};
const double flybyMu = 400000.0;
const double sixtyDegreeRp = 25000.0;
const double twoRoot3 = 2.0 * std::sqrt(3.0);

struct PlaneAngleCase {
  const char* name;
  double gamma;
  Vector3 outgoing;
};

const PlaneAngleCase planeAngleCases[] = {
    {"0: turn towards e2", 0.0, {2.0, 30.0, twoRoot3}},
    {"pi/2: turn towards e3", pi / 2, {2.0, 30.0 - twoRoot3, 0.0}},
    {"pi: turn towards -e2", pi, {2.0, 30.0, -twoRoot3}},
    {"-pi/2: turn towards -e3", -pi / 2, {2.0, 30.0 + twoRoot3, 0.0}},
    {"1 rad", 1.0, {2.0, 30.0 - twoRoot3* std::sin(1.0), twoRoot3* std::cos(1.0)}},
    {"-2.5 rad", -2.5, {2.0, 30.0 - twoRoot3* std::sin(-2.5), twoRoot3* std::cos(-2.5)}},
};

TEST(FlybyOutgoingVelocity, TurnsSixtyDegreesInThePlaneOfGamma) {
  for (const PlaneAngleCase& c : planeAngleCases) {
    SCOPED_TRACE(c.name);
    Vector3 outgoing;
    FlybyState flyby;
    flybyOutgoingVelocity(incoming, bodyVelocity, sixtyDegreeRp, flybyMu, c.gamma, flyby, outgoing);
    expectVectorNear(outgoing, c.outgoing, 1e-13);
    // Unpowered: the relative speed is kept up to rounding.
    EXPECT_NEAR(norm(difference(outgoing, bodyVelocity)), 4.0, 1e-14);
    // What the flyby keeps: its relative velocities, the radius, 60 degrees.
    expectVectorNear(flyby.incomingRelativeVelocity, {4.0, 0.0, 0.0}, 0.0);
    expectVectorNear(flyby.outgoingRelativeVelocity, difference(c.outgoing, bodyVelocity), 1e-13);
    EXPECT_EQ(flyby.pericentreRadius, sixtyDegreeRp);
    EXPECT_NEAR(flyby.turnAngle, pi / 3, 1e-15);
  }
}

TEST(FlybyOutgoingVelocity, ZeroPlaneAngleStaysInThePlaneOfE1AndE2) {
  Vector3 outgoing;
  FlybyState flyby;
  flybyOutgoingVelocity(incoming, bodyVelocity, sixtyDegreeRp, flybyMu, 0.0, flyby, outgoing);
  // The e3 = -y term is multiplied by sin 0 = 0: nothing is left along y.
  EXPECT_EQ(outgoing.y - bodyVelocity.y, 0.0);
}

// cos delta = 1 - 2 sin^2(delta / 2) = 1 - 2 / e^2 with e = 1 + rp |v_rel|^2 / mu.
struct TurnAngleCase {
  const char* name;
  double rp;            // km, with |v_rel| = 4 km/s and mu = 400000 km^3/s^2
  double cosineOfTurn;  // 1 - 2 / e^2
};

const TurnAngleCase turnAngleCases[] = {
    {"e = 1: rp = 0 reverses the relative velocity", 0.0, -1.0},
    {"e = 2", 25000.0, 0.5},
    {"e = 4", 75000.0, 7.0 / 8.0},
    {"e = 8", 175000.0, 31.0 / 32.0},
};

TEST(FlybyOutgoingVelocity, TurnsByTwiceTheArcsineOfOneOverE) {
  for (const TurnAngleCase& c : turnAngleCases) {
    SCOPED_TRACE(c.name);
    for (double gamma : {0.0, 0.7, -2.0}) {
      Vector3 outgoing;
      FlybyState flyby;
      flybyOutgoingVelocity(incoming, bodyVelocity, c.rp, flybyMu, gamma, flyby, outgoing);
      const Vector3 relativeIn = difference(incoming, bodyVelocity);
      const Vector3 relativeOut = difference(outgoing, bodyVelocity);
      EXPECT_NEAR(dot(relativeOut, relativeIn) / 16.0, c.cosineOfTurn, 1e-15);
      EXPECT_NEAR(std::cos(flyby.turnAngle), c.cosineOfTurn, 1e-15);
    }
  }
}

// The velocity turns by delta with sin(delta / 2) = 1 / e, so it changes by
// |v_out - v_in| = 2 |v_rel| / e: a very distant pass leaves it as it came.
TEST(FlybyOutgoingVelocity, DistantPassBarelyTurns) {
  const Vector3 inclinedIncoming{7.0, 25.0, -3.0};  // v_rel = (7, -5, -3), |v_rel|^2 = 83
  for (double rp : {1e4, 1e8, 1e12, 1e25}) {
    SCOPED_TRACE(rp);
    const double e = 1.0 + rp * 83.0 / flybyMu;
    Vector3 outgoing;
    FlybyState flyby;
    flybyOutgoingVelocity(inclinedIncoming, bodyVelocity, rp, flybyMu, 0.4, flyby, outgoing);
    // Rounding of a 30 km/s velocity: some 1e-14 km/s.
    EXPECT_NEAR(norm(difference(outgoing, inclinedIncoming)), 2.0 * std::sqrt(83.0) / e, 1e-13);
  }
}

TEST(FlybyOutgoingVelocity, ZeroRelativeSpeedGivesNaN) {
  Vector3 outgoing;
  FlybyState flyby;
  flybyOutgoingVelocity(bodyVelocity, bodyVelocity, sixtyDegreeRp, flybyMu, 0.0, flyby, outgoing);
  EXPECT_TRUE(allNaN(outgoing));
}

// Four bodies, flyby k = 1 of body 2 (Earth, radius 6378 km, mu 398601.19
// km^3/s^2) onto leg 2, which is the planar known arc. The incoming velocity
// is built so that a 60 degree turn with gamma = pi/2 (e1 = +x, e3 = -y, as
// above) leaves exactly along the arc; every other entry of the decision
// vector holds a value that would spoil the leg if it were read instead (the
// other fractions leave no time for a Lambert arc).
class FlybyLegTest : public testing::Test {
 protected:
  void SetUp() override {
    const Vector3 relativeOut{2.0, -twoRoot3, 0.0};  // 4 km/s turned 60 degrees
    work.positions[2] = planarArc.start;
    work.positions[3] = planarArc.end;
    work.velocities[2] = difference(planarArc.startVelocity, relativeOut);
    flybyIncoming = sum(work.velocities[2], {4.0, 0.0, 0.0});
    for (double& dv : work.deltaV) dv = -7.0;
  }

  // Layout for n = 4: durations 4..6, fractions 7..9, radius factors 10..11,
  // plane angles 12..13.
  DecisionVector flybyVector(double eta) const {
    const double sixtyDegreeFactor = bodyMu[earth] / (16.0 * planetRadius[earth - 1]);
    return {{0.0, 3.0, 0.2, 0.5, 111.0, 222.0, planarArc.days, 1.0, 1.0, eta, 1e9,
             sixtyDegreeFactor, 0.0, pi / 2}};
  }

  const KnownArc planarArc = minorAxisToApocentre(1.2 * auKm, 0.25, 0.0);
  TrajectoryProblem problem = problemWith({earth, mars, earth, mars}, ObjectiveKind::rendezvous);
  TrajectoryWorkspace work{problem};
  Vector3 flybyIncoming{};
};

TEST_F(FlybyLegTest, ReadsItsOwnEntriesAndLeavesAlongTheTurnedVelocity) {
  for (double eta : {0.0, 0.4}) {
    SCOPED_TRACE(eta);
    Vector3 arrival;
    double dv = 0.0;
    EXPECT_EQ(lambertReports([&] {
                dv = flybyLeg(flybyVector(eta), problem, work, 1, flybyIncoming, arrival);
              }),
              "");
    EXPECT_NEAR(dv, 0.0, arcTolerance);
    EXPECT_EQ(work.deltaV[2], dv);
    expectVectorNear(arrival, planarArc.endVelocity, arcTolerance);
  }
  EXPECT_EQ(work.deltaV[0], -7.0);
  EXPECT_EQ(work.deltaV[1], -7.0);
  EXPECT_EQ(work.deltaV[3], -7.0);
  EXPECT_EQ(work.deltaV[4], -7.0);
}

// The radius table covers Mercury to Saturn only: Uranus, Neptune, Pluto
// and the custom body have no radius to scale, and the flyby yields NaN.
TEST_F(FlybyLegTest, BodyWithoutRadiusGivesNaN) {
  for (BodyCode code : {7, 8, 9, 10, 0}) {
    SCOPED_TRACE(code);
    problem.sequence[2] = code;
    problem.customMu = 1000.0;
    Vector3 arrival;
    EXPECT_TRUE(std::isnan(flybyLeg(flybyVector(0.4), problem, work, 1, flybyIncoming, arrival)));
    EXPECT_TRUE(allNaN(arrival));
  }
}

TEST_F(FlybyLegTest, NoLambertArcGivesNaNAndOneLine) {
  Vector3 arrival{1.0, 2.0, 3.0};
  double dv = 0.0;
  EXPECT_EQ(lambertReports(
                [&] { dv = flybyLeg(flybyVector(1.0), problem, work, 1, flybyIncoming, arrival); }),
            lambertLine);
  EXPECT_TRUE(std::isnan(dv));
  EXPECT_TRUE(std::isnan(work.deltaV[2]));
  EXPECT_TRUE(allNaN(arrival));
}

// Arrival 13 km/s relative to the last body: V - v_in = (-3, -4, -12).
const Vector3 lastBodyVelocity{1.0, 2.0, 3.0};
const Vector3 arrivingAt13{4.0, 6.0, 15.0};
const Vector3 arrivingAtRest = lastBodyVelocity;

struct ArrivalCase {
  const char* name;
  ObjectiveKind kind;
  Vector3 arrival;
  double eccentricity;  // of the target orbit
  double expected;      // km/s
};

// Orbit insertion at a custom body with mu = 400000 km^3/s^2 and rp = 10000
// km: 2 mu / rp = 80 km^2/s^2, and the target pericentre speed is
// sqrt(mu (1 + e) / rp) = sqrt(40 (1 + e)). The change is the difference of
// the two pericentre speeds, whichever is larger.
const ArrivalCase arrivalCases[] = {
    {"insertion into a circle", ObjectiveKind::orbitInsertion, arrivingAt13, 0.0,
     std::sqrt(249.0) - std::sqrt(40.0)},
    {"insertion into an ellipse", ObjectiveKind::orbitInsertion, arrivingAt13, 0.5,
     std::sqrt(249.0) - std::sqrt(60.0)},
    {"insertion, launch counted", ObjectiveKind::orbitInsertionPlusLaunch, arrivingAt13, 0.5,
     std::sqrt(249.0) - std::sqrt(60.0)},
    {"parabolic target", ObjectiveKind::orbitInsertion, arrivingAt13, 1.0,
     std::sqrt(249.0) - std::sqrt(80.0)},
    {"target faster than the arrival", ObjectiveKind::orbitInsertion, arrivingAtRest, 3.0,
     std::sqrt(160.0) - std::sqrt(80.0)},
    {"rendezvous", ObjectiveKind::rendezvous, arrivingAt13, 0.0, 13.0},
    {"rendezvous, launch counted", ObjectiveKind::rendezvousPlusLaunch, arrivingAt13, 0.0, 13.0},
    {"time to reach a distance", ObjectiveKind::timeToDistance, arrivingAt13, 0.0, 0.0},
    {"kind 5", static_cast<ObjectiveKind>(5), arrivingAt13, 0.0, 0.0},
    {"kind 7", static_cast<ObjectiveKind>(7), arrivingAt13, 0.0, 0.0},
    {"kind -1", static_cast<ObjectiveKind>(-1), arrivingAt13, 0.0, 0.0},
};

TEST(ArrivalDeltaV, DependsOnTheObjectiveKind) {
  for (const ArrivalCase& c : arrivalCases) {
    SCOPED_TRACE(c.name);
    TrajectoryProblem problem = problemWith({earth, firstCustomBody}, c.kind);
    TrajectoryWorkspace work{problem};
    problem.customMu = 400000.0;
    problem.targetPericentreRadius = 10000.0;
    problem.targetEccentricity = c.eccentricity;
    work.velocities[1] = lastBodyVelocity;
    work.deltaV = {-7.0, -7.0, -7.0};
    arrivalDeltaV(problem, work, c.arrival);
    // Two roots and a difference: a few ulps of the larger root.
    EXPECT_NEAR(work.deltaV[1], c.expected, 1e-14);
    if (c.kind == ObjectiveKind::rendezvous || c.kind == ObjectiveKind::rendezvousPlusLaunch) {
      EXPECT_EQ(work.deltaV[1], 13.0);  // exactly the relative speed
    }
    if (c.expected == 0.0) {
      EXPECT_EQ(work.deltaV[1], 0.0);
    }
    EXPECT_EQ(work.deltaV[0], -7.0);
    EXPECT_EQ(work.deltaV[2], -7.0);
  }
}

// Insertion at Mars from the table: a 200 km circular parking orbit.
TEST(ArrivalDeltaV, InsertionUsesTheTableParameterOfPlanets) {
  TrajectoryProblem problem = problemWith({earth, mars}, ObjectiveKind::orbitInsertion);
  TrajectoryWorkspace work{problem};
  const double mu = 42828.3;
  const double rp = 3397.0 + 200.0;
  problem.targetPericentreRadius = rp;
  work.velocities[1] = lastBodyVelocity;
  arrivalDeltaV(problem, work, arrivingAt13);
  EXPECT_NEAR(work.deltaV[1], std::sqrt(169.0 + 2.0 * mu / rp) - std::sqrt(mu / rp), 1e-14);
}

// Pluto has no gravitational parameter in the table: insertion there is NaN,
// a rendezvous needs none.
TEST(ArrivalDeltaV, InsertionAtPlutoGivesNaN) {
  TrajectoryProblem problem = problemWith({earth, 9}, ObjectiveKind::orbitInsertion);
  TrajectoryWorkspace work{problem};
  problem.targetPericentreRadius = 2000.0;
  work.velocities[1] = lastBodyVelocity;
  arrivalDeltaV(problem, work, arrivingAt13);
  EXPECT_TRUE(std::isnan(work.deltaV[1]));

  problem.objectiveKind = ObjectiveKind::rendezvous;
  arrivalDeltaV(problem, work, arrivingAt13);
  EXPECT_EQ(work.deltaV[1], 13.0);
}

}  // namespace
}  // namespace varnoke
