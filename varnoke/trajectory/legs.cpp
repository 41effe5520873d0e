/*
 * Builds a trajectory leg by leg from a decision vector: the bodies' states at each encounter, the
 * launch, the flybys and the velocity change at arrival. encounterStates comes first, because the
 * legs and the arrival read body positions and velocities from the workspace. Each leg hands back
 * its arrival velocity, which the next flybyLeg takes as incoming and arrivalDeltaV takes at the
 * last body. Velocity changes go to work.deltaV under the index of the body where the leg starts
 * or the arrival happens.
 */
#include "varnoke/trajectory/detail/legs.h"

#include <cmath>
#include <cstddef>

#include "varnoke/astro/bodies.h"
#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/vector.h"
#include "varnoke/transfer/lambert.h"
#include "varnoke/transfer/propagate.h"

namespace varnoke {

namespace {

Vector3 difference(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Coast from (r0, v0) for eta T days, manoeuvre, and Lambert arc to target
// over the rest of the leg, each state passed through kept in leg. Returns
// the manoeuvre's magnitude; arrival gets the arc's velocity at target.
double coastManoeuvreAndArc(const Vector3& r0, const Vector3& v0, double eta, double T,
                            const Vector3& target, LegState& leg, Vector3& arrival) {
  leg.departureVelocity = v0;
  leg.coastDays = eta * T;
  const StateVector coastEnd = propagateTwoBody(r0, v0, leg.coastDays * secondsPerDay, bodyMu[sun]);
  leg.manoeuvrePosition = coastEnd.position;
  leg.velocityBeforeManoeuvre = coastEnd.velocity;

  // Keeps the arc counterclockwise seen from +z. From +x to a target on +y the z component is
  // positive and the short way is taken; to one on -y it is negative, so the arc runs the long
  // way, 270 degrees. The negated test also sends zero and NaN the long way.
  const bool longWay = !(detail::cross(leg.manoeuvrePosition, target).z > 0.0);

  // An arc time that is not positive gives an arc of NaN, which marks the
  // leg as failed.
  leg.arcDays = (1.0 - eta) * T;
  const LambertArc arc = solveLambert(leg.manoeuvrePosition, target, leg.arcDays * secondsPerDay,
                                      bodyMu[sun], longWay);
  leg.velocityAfterManoeuvre = arc.v1;
  leg.arrivalVelocity = arc.v2;

  arrival = arc.v2;
  return detail::norm(difference(arc.v1, leg.velocityBeforeManoeuvre));
}

}  // namespace

void encounterStates(DecisionVectorView x, const TrajectoryProblem& problem,
                     TrajectoryWorkspace& work) {
  const std::size_t n = problem.sequence.size();
  double t = x.departureEpoch();
  for (std::size_t i = 0; i < n; ++i) {
    const BodyCode code = problem.sequence[i];
    work.epochs[i] = t;
    const StateVector state = bodyState(problem, code, t);
    work.positions[i] = state.position;
    work.velocities[i] = state.velocity;
    // The last body starts no leg, so n bodies read n - 1 durations. Departure at 2000 with a
    // first leg of 260 days puts body 1 at 2260.
    if (i + 1 < n) t += x.legDuration(static_cast<int>(i));
  }
}

double departureLeg(DecisionVectorView x, const TrajectoryProblem& problem,
                    TrajectoryWorkspace& work, Vector3& arrivalVelocity) {
  const int n = static_cast<int>(problem.sequence.size());
  const Vector3& r0 = work.positions[0];
  const Vector3& V0 = work.velocities[0];

  // Launch frame: i along the body's velocity, k normal to its orbit. Both are unit vectors at
  // right angles, so j needs no normalising.
  const Vector3 k = detail::unitVector(detail::cross(r0, V0));
  const Vector3 i = detail::unitVector(V0);
  const Vector3 j = detail::cross(k, i);

  LaunchState& launch = work.launch;
  launch.inPlaneAngle = twoPi * x.launchU();
  // The sine of this angle is 1 - 2v, linear in v, so evenly spread u and v cover the sphere of
  // directions evenly. v = 0 gives +pi/2, 0.5 gives 0 and 1 gives -pi/2; outside 0 to 1 acos
  // returns NaN.
  launch.outOfPlaneAngle = std::acos(2.0 * x.launchV() - 1.0) - halfPi;
  const double theta = launch.inPlaneAngle;
  const double phi = launch.outOfPlaneAngle;
  const double cosTheta = std::cos(theta);
  const double sinTheta = std::sin(theta);
  const double cosPhi = std::cos(phi);
  const double sinPhi = std::sin(phi);
  const double speed = x.launchExcessSpeed();
  Vector3& vInfinity = launch.excessVelocity;
  vInfinity = {speed * (cosTheta * cosPhi * i.x + sinTheta * cosPhi * j.x + sinPhi * k.x),
               speed * (cosTheta * cosPhi * i.y + sinTheta * cosPhi * j.y + sinPhi * k.y),
               speed * (cosTheta * cosPhi * i.z + sinTheta * cosPhi * j.z + sinPhi * k.z)};
  const Vector3 vLaunch{V0.x + vInfinity.x, V0.y + vInfinity.y, V0.z + vInfinity.z};

  const double dv = coastManoeuvreAndArc(r0, vLaunch, x.manoeuvreFraction(n, 0), x.legDuration(0),
                                         work.positions[1], work.legs[0], arrivalVelocity);
  work.deltaV[0] = dv;
  return dv;
}

void flybyOutgoingVelocity(const Vector3& incoming, const Vector3& body, double rp, double mu,
                           double planeAngle, FlybyState& flyby, Vector3& outgoing) {
  const Vector3 vRel = difference(incoming, body);
  const double relativeSpeed = detail::norm(vRel);
  // Eccentricity of the flyby hyperbola. With rp = 75000, speed 4 and mu = 400000, e is 4 and the
  // turn 2 asin(1/4), about 29 degrees; a larger radius or speed turns less.
  const double e = rp * (relativeSpeed * relativeSpeed) / mu + 1.0;
  const double delta = 2.0 * std::asin(1.0 / e);

  // Zero relative speed makes this 0/0, and the NaN carries through to outgoing.
  const Vector3 e1{vRel.x / relativeSpeed, vRel.y / relativeSpeed, vRel.z / relativeSpeed};
  const Vector3 e2 = detail::unitVector(detail::cross(e1, detail::unitVector(body)));
  const Vector3 e3 = detail::cross(e1, e2);

  const double cosDelta = std::cos(delta);
  const double sinDelta = std::sin(delta);
  const double cosGamma = std::cos(planeAngle);
  const double sinGamma = std::sin(planeAngle);
  flyby.incomingRelativeVelocity = vRel;
  flyby.pericentreRadius = rp;
  flyby.turnAngle = delta;
  Vector3& out = flyby.outgoingRelativeVelocity;
  // The squared weights of e1, e2 and e3 sum to 1, so the relative speed is kept and only its
  // direction turns. The heliocentric speed can still change once the body's velocity is added
  // back.
  out = {
      relativeSpeed * (cosDelta * e1.x + cosGamma * sinDelta * e2.x + sinGamma * sinDelta * e3.x),
      relativeSpeed * (cosDelta * e1.y + cosGamma * sinDelta * e2.y + sinGamma * sinDelta * e3.y),
      relativeSpeed * (cosDelta * e1.z + cosGamma * sinDelta * e2.z + sinGamma * sinDelta * e3.z)};
  outgoing = {body.x + out.x, body.y + out.y, body.z + out.z};
}

double flybyLeg(DecisionVectorView x, const TrajectoryProblem& problem, TrajectoryWorkspace& work,
                int k, const Vector3& incomingVelocity, Vector3& arrivalVelocity) {
  const int n = static_cast<int>(problem.sequence.size());
  // Flyby k takes place at body k + 1 and opens the leg of that same index: k = 0 is at body 1, on
  // the way to body 2. Flyby entries are therefore indexed by k, but fractions, durations, legs
  // and deltaV by b. Body b + 1 must exist, so k is at most n - 3.
  const int b = k + 1;
  const BodyCode code = problem.sequence[b];
  const double rp = flybyBodyRadius(code) * x.flybyRadiusFactor(n, k);

  Vector3 outgoing;
  flybyOutgoingVelocity(incomingVelocity, work.velocities[b], rp,
                        gravitationalParameter(problem, code), x.flybyPlaneAngle(n, k),
                        work.flybys[k], outgoing);

  const double dv =
      coastManoeuvreAndArc(work.positions[b], outgoing, x.manoeuvreFraction(n, b), x.legDuration(b),
                           work.positions[b + 1], work.legs[b], arrivalVelocity);
  work.deltaV[b] = dv;
  return dv;
}

void arrivalDeltaV(const TrajectoryProblem& problem, TrajectoryWorkspace& work,
                   const Vector3& arrivalVelocity) {
  const std::size_t last = problem.sequence.size() - 1;
  const double s = detail::norm(difference(work.velocities[last], arrivalVelocity));
  work.arrivalRelativeSpeed = s;

  double change = 0.0;
  switch (problem.objectiveKind) {
    case ObjectiveKind::orbitInsertion:
    case ObjectiveKind::orbitInsertionPlusLaunch: {
      const double mu = gravitationalParameter(problem, problem.sequence[last]);
      const double rp = problem.targetPericentreRadius;
      const double e = problem.targetEccentricity;
      // Difference of two speeds at pericentre: the arrival hyperbola's and the target orbit's.
      // With s = 1, mu / rp = 40 and e = 0.6 the roots are 9 and 8, a change of 1 km/s. The
      // absolute value covers a target orbit that is faster there.
      change = std::fabs(std::sqrt(s * s + 2.0 * mu / rp) -
                         std::sqrt(2.0 * mu / rp - mu / rp * (1.0 - e)));
      break;
    }
    case ObjectiveKind::rendezvous:
    case ObjectiveKind::rendezvousPlusLaunch:
      change = s;
      break;
    default:
      break;
  }
  // Written for other kinds too, as 0, so no value of an earlier evaluation stays in the slot.
  work.deltaV[last] = change;
}

}  // namespace varnoke
