/*
 * Runs the shared trajectory evaluation once on values of N lanes, with one checked problem and
 * one reused workspace, and unpacks one objective per lane.
 */
#include "varnoke/trajectory/detail/lane_evaluator.h"

#include <stdexcept>

#include "varnoke/trajectory/detail/evaluate.h"
#include "varnoke/trajectory/detail/lanes_vector.h"
#include "varnoke/trajectory/evaluate.h"

namespace varnoke {
namespace detail {

namespace {

// Hands the reference back so that the check runs inside the initializer list, before the problem
// is copied and the workspace is sized from that copy.
const TrajectoryProblem& checked(const TrajectoryProblem& problem) {
  checkProblem(problem);
  return problem;
}

}  // namespace

template <int N>
LaneEvaluator<N>::LaneEvaluator(const TrajectoryProblem& problem)
    : problem_(checked(problem)), work_(problem_) {}

template <int N>
void LaneEvaluator<N>::objectives(const DecisionVectorView* x, double* objectives) {
  for (int l = 0; l < N; ++l) {
    if (x[l].size() != decisionVectorSize(problem_)) {
      throw std::invalid_argument("the decision vector's length does not fit the problem");
    }
  }
  Lanes<N> objective = 0.0;
  evaluateCheckedTrajectory(LaneVectors<N>(x), problem_, work_, objective);
  for (int l = 0; l < N; ++l) objectives[l] = objective.v[l];
}

template class LaneEvaluator<2>;
template class LaneEvaluator<4>;

}  // namespace detail
}  // namespace varnoke
