#include "varnoke/trajectory/legs.h"

#include <cmath>
#include <limits>

#include "varnoke/astro/bodies.h"
#include "varnoke/astro/constants.h"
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
  Vector3& rD = leg.manoeuvrePosition;
  Vector3& vD = leg.velocityBeforeManoeuvre;
  propagateTwoBody(r0, v0, leg.coastDays * secondsPerDay, bodyMu[sun], rD, vD);

  Vector3 w;
  cross(rD, target, w);
  const int longWay = w.z > 0.0 ? 0 : 1;

  // The solver writes nothing for a non-positive arc time; NaN then marks
  // the leg as failed instead of leaving its results unset.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Vector3& vA = leg.velocityAfterManoeuvre;
  Vector3& vB = leg.arrivalVelocity;
  vA = {nan, nan, nan};
  vB = {nan, nan, nan};
  double a;
  double p;
  double theta;
  int iterations;
  leg.arcDays = (1.0 - eta) * T;
  solveLambert(rD, target, leg.arcDays * secondsPerDay, bodyMu[sun], longWay, vA, vB, a, p, theta,
               iterations);

  arrival = vB;
  return norm(difference(vA, vD));
}

}  // namespace

double departureLeg(DecisionVectorView x, const TrajectoryProblem& problem,
                    TrajectoryWorkspace& work, Vector3& arrivalVelocity) {
  const int n = static_cast<int>(problem.sequence.size());
  const Vector3& r0 = work.positions[0];
  const Vector3& V0 = work.velocities[0];

  Vector3 h;
  cross(r0, V0, h);
  Vector3 k;
  unitVector(h, k);
  Vector3 i;
  unitVector(V0, i);
  Vector3 j;
  cross(k, i, j);

  LaunchState& launch = work.launch;
  launch.inPlaneAngle = twoPi * x.launchU();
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
  const double relativeSpeed = norm(vRel);
  const double e = rp * (relativeSpeed * relativeSpeed) / mu + 1.0;
  const double delta = 2.0 * std::asin(1.0 / e);

  const Vector3 e1{vRel.x / relativeSpeed, vRel.y / relativeSpeed, vRel.z / relativeSpeed};
  Vector3 bodyDirection;
  unitVector(body, bodyDirection);
  Vector3 e2;
  cross(e1, bodyDirection, e2);
  unitVector(e2, e2);
  Vector3 e3;
  cross(e1, e2, e3);

  const double cosDelta = std::cos(delta);
  const double sinDelta = std::sin(delta);
  const double cosGamma = std::cos(planeAngle);
  const double sinGamma = std::sin(planeAngle);
  flyby.incomingRelativeVelocity = vRel;
  flyby.pericentreRadius = rp;
  flyby.turnAngle = delta;
  Vector3& out = flyby.outgoingRelativeVelocity;
  out = {
      relativeSpeed * (cosDelta * e1.x + cosGamma * sinDelta * e2.x + sinGamma * sinDelta * e3.x),
      relativeSpeed * (cosDelta * e1.y + cosGamma * sinDelta * e2.y + sinGamma * sinDelta * e3.y),
      relativeSpeed * (cosDelta * e1.z + cosGamma * sinDelta * e2.z + sinGamma * sinDelta * e3.z)};
  outgoing = {body.x + out.x, body.y + out.y, body.z + out.z};
}

double flybyLeg(DecisionVectorView x, const TrajectoryProblem& problem, TrajectoryWorkspace& work,
                int k, const Vector3& incomingVelocity, Vector3& arrivalVelocity) {
  const int n = static_cast<int>(problem.sequence.size());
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
  const double s = norm(difference(work.velocities[last], arrivalVelocity));
  work.arrivalRelativeSpeed = s;

  double change = 0.0;
  switch (problem.objectiveKind) {
    case OrbitInsertion:
    case OrbitInsertionWithLaunch: {
      const double mu = gravitationalParameter(problem, problem.sequence[last]);
      const double rp = problem.targetPericentreRadius;
      const double e = problem.targetEccentricity;
      change = std::fabs(std::sqrt(s * s + 2.0 * mu / rp) -
                         std::sqrt(2.0 * mu / rp - mu / rp * (1.0 - e)));
      break;
    }
    case Rendezvous:
    case RendezvousWithLaunch:
      change = s;
      break;
    default:
      break;
  }
  work.deltaV[last] = change;
}

}  // namespace varnoke
