/*
 * Guards the scalar evaluation: it checks the problem, the vector and the workspace, then passes
 * them to the shared kernel that does the computing.
 */
#include "varnoke/trajectory/evaluate.h"

#include <stdexcept>

#include "varnoke/trajectory/detail/evaluate.h"

namespace varnoke {

void encounterStates(DecisionVectorView x, const TrajectoryProblem& problem,
                     TrajectoryWorkspace& work) {
  detail::encounterStatesKernel(x, problem, work);
}

void checkProblem(const TrajectoryProblem& problem) {
  if (problem.sequence.size() < 2) {
    throw std::invalid_argument("a trajectory problem needs a sequence of at least two bodies");
  }
}

void evaluateTrajectory(DecisionVectorView x, const TrajectoryProblem& problem,
                        TrajectoryWorkspace& work, double& objective) {
  checkProblem(problem);
  const std::size_t bodies = problem.sequence.size();
  if (x.size() != decisionVectorSize(problem)) {
    throw std::invalid_argument("the decision vector's length does not fit the problem");
  }
  // The kernels index these arrays by sequence position, so every size must match before they run.
  // deltaV has one entry more than there are bodies: for four bodies, the launch speed, three
  // manoeuvres and the last change make five.
  if (work.epochs.size() != bodies || work.positions.size() != bodies ||
      work.velocities.size() != bodies || work.deltaV.size() != bodies + 1 ||
      work.legs.size() != bodies - 1 || work.flybys.size() != bodies - 1) {
    throw std::invalid_argument("the workspace was sized for another problem");
  }

  detail::evaluateCheckedTrajectory(x, problem, work, objective);
}

}  // namespace varnoke
