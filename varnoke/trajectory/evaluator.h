#pragma once

#include "varnoke/trajectory/evaluate.h"
#include "varnoke/trajectory/problem.h"
#include "varnoke/trajectory/workspace.h"

namespace varnoke {

// One problem and the workspace its evaluations write: the way every caller
// evaluates, one candidate at a time. The problem is checked once, here;
// after that an evaluation allocates nothing. One evaluator serves one
// thread at a time; threads that evaluate at once each need their own.
class TrajectoryEvaluator {
 public:
  // Throws std::invalid_argument for a sequence of fewer than two bodies.
  explicit TrajectoryEvaluator(TrajectoryProblem problem);

  // Objective of x (see evaluateTrajectory), starting from 0.0, so that a
  // kind without an objective gives 0. Throws std::invalid_argument when x
  // does not have vectorSize() entries.
  double objective(DecisionVectorView x);

  const TrajectoryProblem& problem() const { return problem_; }
  std::size_t vectorSize() const { return decisionVectorSize(problem_); }

  // The bodies' states and the velocity changes of the last evaluation.
  const TrajectoryWorkspace& workspace() const { return work_; }

 private:
  TrajectoryProblem problem_;
  TrajectoryWorkspace work_;
};

}  // namespace varnoke
