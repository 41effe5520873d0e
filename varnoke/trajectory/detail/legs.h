#pragma once

#include <cstddef>
#include <limits>

#include "varnoke/astro/bodies.h"
#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/lanes.h"
#include "varnoke/astro/detail/vector.h"
#include "varnoke/trajectory/legs.h"
#include "varnoke/trajectory/problem.h"
#include "varnoke/trajectory/workspace.h"
#include "varnoke/transfer/detail/lambert.h"
#include "varnoke/transfer/detail/propagate.h"

// The legs of varnoke/trajectory/legs.h over any lane type D, the decision
// vector X (DecisionVectorView for double, LaneVectors for lanes) giving
// entries of D.
namespace varnoke {
namespace detail {

template <class D>
BasicVector3<D> difference(const BasicVector3<D>& a, const BasicVector3<D>& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Coast from (r0, v0) for eta T days, manoeuvre, and Lambert arc to target
// over the rest of the leg, each state passed through kept in leg. Returns
// the manoeuvre's magnitude; arrival gets the arc's velocity at target.
template <class D>
D coastManoeuvreAndArc(const BasicVector3<D>& r0, const BasicVector3<D>& v0, const D& eta,
                       const D& T, const BasicVector3<D>& target, BasicLegState<D>& leg,
                       BasicVector3<D>& arrival) {
  leg.departureVelocity = v0;
  leg.coastDays = eta * T;
  BasicVector3<D>& rD = leg.manoeuvrePosition;
  BasicVector3<D>& vD = leg.velocityBeforeManoeuvre;
  propagateTwoBody(r0, v0, leg.coastDays * secondsPerDay, D(bodyMu[sun]), rD, vD);

  BasicVector3<D> w;
  vectorProduct(rD, target, w);
  const MaskOf<D> longWay = !(w.z > 0.0);

  // The solver writes nothing for a non-positive arc time; NaN then marks
  // the leg as failed instead of leaving its results unset.
  const D nan = std::numeric_limits<double>::quiet_NaN();
  BasicVector3<D>& vA = leg.velocityAfterManoeuvre;
  BasicVector3<D>& vB = leg.arrivalVelocity;
  vA = {nan, nan, nan};
  vB = {nan, nan, nan};
  D a;
  D p;
  D theta;
  int iterations[laneCount<D>];
  leg.arcDays = (1.0 - eta) * T;
  solveLambert(rD, target, leg.arcDays * secondsPerDay, D(bodyMu[sun]), longWay, vA, vB, a, p,
               theta, iterations);

  arrival = vB;
  return magnitude(difference(vA, vD));
}

template <class D, class X>
D departureLegKernel(const X& x, const TrajectoryProblem& problem,
                     BasicTrajectoryWorkspace<D>& work, BasicVector3<D>& arrivalVelocity) {
  const int n = static_cast<int>(problem.sequence.size());
  const BasicVector3<D>& r0 = work.positions[0];
  const BasicVector3<D>& V0 = work.velocities[0];

  BasicVector3<D> h;
  vectorProduct(r0, V0, h);
  BasicVector3<D> k;
  direction(h, k);
  BasicVector3<D> i;
  direction(V0, i);
  BasicVector3<D> j;
  vectorProduct(k, i, j);

  BasicLaunchState<D>& launch = work.launch;
  launch.inPlaneAngle = twoPi * x.launchU();
  launch.outOfPlaneAngle = acos(2.0 * x.launchV() - 1.0) - halfPi;
  const D theta = launch.inPlaneAngle;
  const D phi = launch.outOfPlaneAngle;
  const D cosTheta = cos(theta);
  const D sinTheta = sin(theta);
  const D cosPhi = cos(phi);
  const D sinPhi = sin(phi);
  const D speed = x.launchExcessSpeed();
  BasicVector3<D>& vInfinity = launch.excessVelocity;
  vInfinity = {speed * (cosTheta * cosPhi * i.x + sinTheta * cosPhi * j.x + sinPhi * k.x),
               speed * (cosTheta * cosPhi * i.y + sinTheta * cosPhi * j.y + sinPhi * k.y),
               speed * (cosTheta * cosPhi * i.z + sinTheta * cosPhi * j.z + sinPhi * k.z)};
  const BasicVector3<D> vLaunch{V0.x + vInfinity.x, V0.y + vInfinity.y, V0.z + vInfinity.z};

  const D dv = coastManoeuvreAndArc(r0, vLaunch, x.manoeuvreFraction(n, 0), x.legDuration(0),
                                    work.positions[1], work.legs[0], arrivalVelocity);
  work.deltaV[0] = dv;
  return dv;
}

template <class D>
void flybyOutgoingVelocityKernel(const BasicVector3<D>& incoming, const BasicVector3<D>& body,
                                 const D& rp, double mu, const D& planeAngle,
                                 BasicFlybyState<D>& flyby, BasicVector3<D>& outgoing) {
  const BasicVector3<D> vRel = difference(incoming, body);
  const D relativeSpeed = magnitude(vRel);
  const D e = rp * (relativeSpeed * relativeSpeed) / mu + 1.0;
  const D delta = 2.0 * asin(1.0 / e);

  const BasicVector3<D> e1{vRel.x / relativeSpeed, vRel.y / relativeSpeed, vRel.z / relativeSpeed};
  BasicVector3<D> bodyDirection;
  direction(body, bodyDirection);
  BasicVector3<D> e2;
  vectorProduct(e1, bodyDirection, e2);
  direction(e2, e2);
  BasicVector3<D> e3;
  vectorProduct(e1, e2, e3);

  const D cosDelta = cos(delta);
  const D sinDelta = sin(delta);
  const D cosGamma = cos(planeAngle);
  const D sinGamma = sin(planeAngle);
  flyby.incomingRelativeVelocity = vRel;
  flyby.pericentreRadius = rp;
  flyby.turnAngle = delta;
  BasicVector3<D>& out = flyby.outgoingRelativeVelocity;
  out = {
      relativeSpeed * (cosDelta * e1.x + cosGamma * sinDelta * e2.x + sinGamma * sinDelta * e3.x),
      relativeSpeed * (cosDelta * e1.y + cosGamma * sinDelta * e2.y + sinGamma * sinDelta * e3.y),
      relativeSpeed * (cosDelta * e1.z + cosGamma * sinDelta * e2.z + sinGamma * sinDelta * e3.z)};
  outgoing = {body.x + out.x, body.y + out.y, body.z + out.z};
}

template <class D, class X>
D flybyLegKernel(const X& x, const TrajectoryProblem& problem, BasicTrajectoryWorkspace<D>& work,
                 int k, const BasicVector3<D>& incomingVelocity, BasicVector3<D>& arrivalVelocity) {
  const int n = static_cast<int>(problem.sequence.size());
  const int b = k + 1;
  const BodyCode code = problem.sequence[b];
  const D rp = flybyBodyRadius(code) * x.flybyRadiusFactor(n, k);

  BasicVector3<D> outgoing;
  flybyOutgoingVelocityKernel(incomingVelocity, work.velocities[b], rp,
                              gravitationalParameter(problem, code), x.flybyPlaneAngle(n, k),
                              work.flybys[k], outgoing);

  const D dv =
      coastManoeuvreAndArc(work.positions[b], outgoing, x.manoeuvreFraction(n, b), x.legDuration(b),
                           work.positions[b + 1], work.legs[b], arrivalVelocity);
  work.deltaV[b] = dv;
  return dv;
}

template <class D>
void arrivalDeltaVKernel(const TrajectoryProblem& problem, BasicTrajectoryWorkspace<D>& work,
                         const BasicVector3<D>& arrivalVelocity) {
  const std::size_t last = problem.sequence.size() - 1;
  const D s = magnitude(difference(work.velocities[last], arrivalVelocity));
  work.arrivalRelativeSpeed = s;

  D change = 0.0;
  switch (problem.objectiveKind) {
    case ObjectiveKind::OrbitInsertion:
    case ObjectiveKind::OrbitInsertionPlusLaunch: {
      const double mu = gravitationalParameter(problem, problem.sequence[last]);
      const double rp = problem.targetPericentreRadius;
      const double e = problem.targetEccentricity;
      change = fabs(sqrt(s * s + 2.0 * mu / rp) - std::sqrt(2.0 * mu / rp - mu / rp * (1.0 - e)));
      break;
    }
    case ObjectiveKind::Rendezvous:
    case ObjectiveKind::RendezvousPlusLaunch:
      change = s;
      break;
    default:
      break;
  }
  work.deltaV[last] = change;
}

}  // namespace detail
}  // namespace varnoke
