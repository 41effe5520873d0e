/*
 * Builds the fixed six-body problem afresh for each objective evaluation, so calls share no work
 * arrays.
 */
#include "gateway/mission.h"

#include "trajectory/evaluate.h"

namespace varnoke {

TrajectoryProblem missionProblem() {
  TrajectoryProblem problem;
  problem.sequence = {earth, earth, mars, earth, earth, firstCustomBody};
  problem.objectiveKind = Rendezvous;
  const double elements[6] = {3.50294972836275, 0.6319356, 7.12723, 50.92302, 11.36788, 0.0};
  for (int k = 0; k < 6; ++k) problem.customElements[k] = elements[k];
  problem.customEpoch = 52504.23754000012;
  problem.customMu = 0.0;
  // Must follow the sequence assignment, whose length sets the sizes: six bodies give 6 positions,
  // 6 velocities and 7 deltaV entries.
  sizeWorkArrays(problem);
  return problem;
}

double missionObjective(const DecisionVector& x) {
  TrajectoryProblem problem = missionProblem();
  double objective = 0.0;
  evaluateTrajectory(x, problem, objective);
  return objective;
}

}  // namespace varnoke
