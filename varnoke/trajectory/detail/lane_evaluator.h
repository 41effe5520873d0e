#pragma once

#include <cstddef>

#include "varnoke/astro/detail/lanes.h"
#include "varnoke/trajectory/problem.h"
#include "varnoke/trajectory/workspace.h"

namespace varnoke {
namespace detail {

// N evaluations of one problem in lockstep on one thread: each lane runs
// the operations of its own evaluation in the same order, with its own
// iteration counts and stopping rules, so that objective l is bit for bit
// what TrajectoryEvaluator::objective gives for vector l. Where the lanes'
// branches part, each lane finishes that step alone. Instantiated for N = 2
// and 4; like TrajectoryEvaluator it checks the problem once and then
// allocates nothing.
template <int N>
class LaneEvaluator {
 public:
  // Throws std::invalid_argument for a sequence of fewer than two bodies.
  explicit LaneEvaluator(const TrajectoryProblem& problem);

  // Objectives of N vectors, starting from 0.0 as TrajectoryEvaluator's do.
  // Throws std::invalid_argument when a vector does not have
  // decisionVectorSize(problem) entries.
  void objectives(const DecisionVectorView* x, double* objectives);

 private:
  TrajectoryProblem problem_;
  BasicTrajectoryWorkspace<Lanes<N>> work_;
};

extern template class LaneEvaluator<2>;
extern template class LaneEvaluator<4>;

}  // namespace detail
}  // namespace varnoke
