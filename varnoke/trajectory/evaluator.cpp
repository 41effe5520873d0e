/*
 * Checks a problem before storing it, then evaluates candidates on one reused workspace.
 */
#include "varnoke/trajectory/evaluator.h"

#include <utility>

namespace varnoke {

namespace {

TrajectoryProblem checked(TrajectoryProblem problem) {
  checkProblem(problem);
  return problem;
}

}  // namespace

// work_ is built from problem_, which must stay declared first; the argument is already moved
// from.
TrajectoryEvaluator::TrajectoryEvaluator(TrajectoryProblem problem)
    : problem_(checked(std::move(problem))), work_(problem_) {}

double TrajectoryEvaluator::objective(DecisionVectorView x) {
  return evaluateTrajectory(x, problem_, work_).value_or(0.0);
}

}  // namespace varnoke
