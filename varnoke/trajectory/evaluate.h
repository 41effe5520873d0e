#pragma once

#include <optional>

#include "varnoke/trajectory/problem.h"
#include "varnoke/trajectory/workspace.h"

namespace varnoke {

// Throws std::invalid_argument unless the problem can be evaluated: its
// sequence holds at least two bodies.
void checkProblem(const TrajectoryProblem& problem);

// Objective of one candidate trajectory.
//
// Given:
//   x         decision vector of decisionVectorSize(problem) entries
//   problem   sequence (n >= 2 bodies), kind and target data
//   work      a workspace built for this problem (or one of the same n)
// Returned (arguments):
//   work          every state the legs pass through; work.deltaV the launch
//                 excess speed, the n - 1 manoeuvres and the change at the
//                 last body, in flight order (km/s)
// Returned (function value):
//   the objective, by problem.objectiveKind:
//     orbitInsertion, rendezvous: S, the sum of the manoeuvres and the
//       change at the last body (km/s);
//     orbitInsertionPlusLaunch, rendezvousPlusLaunch: S + x[1];
//     timeToDistance: years until targetDistance (AU) is reached after
//       a flyby of the last body with the two final entries of x (radius
//       factor, plane angle), plus a budget penalty of 3652.5 days (ten
//       years) per km/s by which the total velocity change exceeds
//       totalDeltaVThreshold or the onboard one (launch excluded) exceeds
//       onboardDeltaVThreshold; exactly 100000 when the distance is never
//       reached;
//     any other kind: none (std::nullopt).
//
// Checked, before anything is written: a sequence of fewer than two bodies,
// a vector of another length than decisionVectorSize(problem) or a
// workspace sized for another n throw std::invalid_argument. The values
// themselves are not validated: NaN and infinities propagate into the
// objective, the thresholds of timeToDistance included. A flyby (the
// final one of timeToDistance included) of a body without a radius in
// the tables, or an orbit insertion at one without a gravitational
// parameter, gives NaN. A NaN objective is always the positive quiet NaN.
std::optional<double> evaluateTrajectory(DecisionVectorView x, const TrajectoryProblem& problem,
                                         TrajectoryWorkspace& work);

}  // namespace varnoke
