#pragma once

#include "varnoke/astro/vector.h"
#include "varnoke/trajectory/problem.h"
#include "varnoke/trajectory/workspace.h"

namespace varnoke {

// The legs of a multiple-gravity-assist trajectory with one deep-space
// manoeuvre each. They read the body states that the workspace's positions
// and velocities hold (km, km/s, at each body's encounter) and write one
// deltaV entry each (km/s), and keep every state they pass through in the
// workspace's launch, legs and flybys; the workspace must be sized for the
// problem. Nothing is validated: NaN and infinities propagate. A leg whose
// arc time (1 - eta) T is not positive gets no Lambert arc (one report,
// varnoke/transfer/lambert_report.h) and yields a NaN manoeuvre and arrival velocity. A flyby
// of a body without a radius in the tables (codes 0 and 7 and up, the
// custom body included) and an orbit insertion at a body without a
// gravitational parameter (Pluto) yield NaN as well; no table is read
// beyond its end. These are the internal steps of evaluateTrajectory
// (varnoke/trajectory/evaluate.h), not installed.

// Heliocentric state of every body of the sequence at its encounter epoch,
// into work.positions (km) and work.velocities (km/s). Body i meets the
// spacecraft at x[0] + T_0 + ... + T_(i-1) (MJD2000), summed in order.
// Unchecked: work must be sized for the problem and x long enough.
void encounterStates(DecisionVectorView x, const TrajectoryProblem& problem,
                     TrajectoryWorkspace& work);

// Leg 0: launch from body 0 with the decision vector's excess velocity,
// coast for eta T, manoeuvre, Lambert arc to body 1.
// Returned: deltaV[0] (also the function value), launch and legs[0];
// arrivalVelocity, the heliocentric velocity at body 1 (km/s).
double departureLeg(DecisionVectorView x, const TrajectoryProblem& problem,
                    TrajectoryWorkspace& work, Vector3& arrivalVelocity);

// Leg k + 1 (k = 0 ... n - 3): unpowered flyby of body k + 1 at
// incomingVelocity, coast, manoeuvre, Lambert arc to body k + 2.
// Returned: deltaV[k + 1] (also the function value), flybys[k] and
// legs[k + 1]; arrivalVelocity at body k + 2, a different object from
// incomingVelocity.
double flybyLeg(DecisionVectorView x, const TrajectoryProblem& problem, TrajectoryWorkspace& work,
                int k, const Vector3& incomingVelocity, Vector3& arrivalVelocity);

// Velocity change at the last body, into deltaV[n - 1]: the insertion into
// the target orbit (the orbit-insertion kinds), the speed relative to the body
// (the rendezvous kinds), or 0 for every other kind; the speed relative to the
// body into arrivalRelativeSpeed.
void arrivalDeltaV(const TrajectoryProblem& problem, TrajectoryWorkspace& work,
                   const Vector3& arrivalVelocity);

// Heliocentric velocity after an unpowered flyby.
//
// Given:
//   incoming     heliocentric velocity on arrival (km/s)
//   body         the body's heliocentric velocity (km/s)
//   rp           pericentre radius (km)
//   mu           the body's gravitational parameter (km^3/s^2)
//   planeAngle   angle of the turn plane about the incoming direction (rad)
// Returned (arguments):
//   flyby        the relative velocities in and out, rp and the turn angle
//   outgoing     heliocentric velocity on departure; its speed relative to
//                the body equals the incoming one
void flybyOutgoingVelocity(const Vector3& incoming, const Vector3& body, double rp, double mu,
                           double planeAngle, FlybyState& flyby, Vector3& outgoing);

}  // namespace varnoke
