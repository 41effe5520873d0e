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

  // Objective of one candidate.
  //
  // Given:
  //   x    decision vector of vectorSize() entries
  // Returned (function value):
  //        the objective of evaluateTrajectory (varnoke/trajectory/evaluate.h);
  //        0 for a kind without an objective
  //
  // Out of domain: a vector of another length throws std::invalid_argument
  // before anything is written; NaN and infinite entries propagate.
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
