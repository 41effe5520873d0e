/*
 * Defines one fixed rendezvous problem and evaluates it, for a single decision vector or for a
 * batch of columns; both paths start from missionProblem, so they pose the same problem.
 */
#include "varnoke/mission/mission.h"

#include "varnoke/batch/evaluate_many.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {

TrajectoryProblem missionProblem() {
  TrajectoryProblem problem;
  problem.sequence = {earth, earth, mars, earth, earth, firstCustomBody};
  problem.objectiveKind = ObjectiveKind::rendezvous;
  const double elements[6] = {3.50294972836275, 0.6319356, 7.12723, 50.92302, 11.36788, 0.0};
  for (int k = 0; k < 6; ++k) problem.customElements[k] = elements[k];
  problem.customEpoch = 52504.23754000012;
  problem.customMu = 0.0;
  return problem;
}

double missionObjective(DecisionVectorView x) {
  // A new evaluator for each call means no workspace state carries over between candidates.
  return TrajectoryEvaluator(missionProblem()).objective(x);
}

void missionObjectives(const double* columns, std::size_t count, double* objectives,
                       unsigned threads) {
  evaluateMany(missionProblem(), columns, count, objectives, threads);
}

}  // namespace varnoke
