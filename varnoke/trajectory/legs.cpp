/*
 * Forwards each step of a trajectory unchanged to its kernel in detail/legs.h. A trajectory runs
 * departureLeg first, then flybyLeg for k = 0, 1 and so on, each fed the arrival velocity of the
 * step before, and arrivalDeltaV last.
 */
#include "varnoke/trajectory/legs.h"

#include "varnoke/trajectory/detail/legs.h"

namespace varnoke {

double departureLeg(DecisionVectorView x, const TrajectoryProblem& problem,
                    TrajectoryWorkspace& work, Vector3& arrivalVelocity) {
  return detail::departureLegKernel(x, problem, work, arrivalVelocity);
}

void flybyOutgoingVelocity(const Vector3& incoming, const Vector3& body, double rp, double mu,
                           double planeAngle, FlybyState& flyby, Vector3& outgoing) {
  detail::flybyOutgoingVelocityKernel(incoming, body, rp, mu, planeAngle, flyby, outgoing);
}

// With four bodies k is 0 or 1: k = 1 turns at body 2 and writes deltaV[2].
double flybyLeg(DecisionVectorView x, const TrajectoryProblem& problem, TrajectoryWorkspace& work,
                int k, const Vector3& incomingVelocity, Vector3& arrivalVelocity) {
  return detail::flybyLegKernel(x, problem, work, k, incomingVelocity, arrivalVelocity);
}

void arrivalDeltaV(const TrajectoryProblem& problem, TrajectoryWorkspace& work,
                   const Vector3& arrivalVelocity) {
  detail::arrivalDeltaVKernel(problem, work, arrivalVelocity);
}

}  // namespace varnoke
