#include "varnoke/trajectory/evaluator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "testsupport/bits.h"
#include "testsupport/trajectory_problems.h"

namespace varnoke {
namespace {

using testsupport::bitsOf;

// Earth to Mars: t0, v_inf, u, v, T_0, eta_0.
const DecisionVector twoBodyVector{{2000.0, 2.5, 0.1, 0.4, 260.0, 0.3}};

TEST(TrajectoryEvaluator, RejectsSequencesOfFewerThanTwoBodies) {
  for (const std::vector<BodyCode>& sequence : {std::vector<BodyCode>{}, {earth}}) {
    SCOPED_TRACE(sequence.size());
    EXPECT_THROW(TrajectoryEvaluator(problemWith(sequence, ObjectiveKind::rendezvous)),
                 std::invalid_argument);
  }
}

// The length follows the sequence and the kind; nothing is read or written
// for a vector of another length.
TEST(TrajectoryEvaluator, RejectsVectorsOfAnotherLength) {
  const struct {
    ObjectiveKind kind;
    std::size_t expected;
  } cases[] = {{ObjectiveKind::rendezvous, 6}, {ObjectiveKind::timeToDistance, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(objectiveKindName(c.kind));
    TrajectoryEvaluator evaluator(problemWith({earth, mars}, c.kind));
    EXPECT_EQ(evaluator.vectorSize(), c.expected);
    const std::vector<double> entries(c.expected + 1, 0.5);
    for (std::size_t size : {std::size_t{0}, c.expected - 1, c.expected + 1}) {
      EXPECT_THROW(evaluator.objective({entries.data(), size}), std::invalid_argument) << size;
    }
    EXPECT_EQ(evaluator.workspace().deltaV, std::vector<double>(3, 0.0));
  }
}

TEST(EvaluateTrajectory, RejectsAWorkspaceOfAnotherProblem) {
  const TrajectoryProblem twoBodies = problemWith({earth, mars}, ObjectiveKind::rendezvous);
  TrajectoryWorkspace threeBodies(problemWith({earth, venus, mars}, ObjectiveKind::rendezvous));
  EXPECT_THROW(evaluateTrajectory(twoBodyVector, twoBodies, threeBodies), std::invalid_argument);
}

// The evaluator is the free evaluation on a workspace of its own, started
// from 0: the same bits, the same velocity changes, call after call.
TEST(TrajectoryEvaluator, GivesTheEvaluationsBits) {
  for (ObjectiveKind kind : {ObjectiveKind::rendezvous, ObjectiveKind::rendezvousPlusLaunch,
                             static_cast<ObjectiveKind>(5)}) {
    SCOPED_TRACE(objectiveKindName(kind));
    const TrajectoryProblem problem = problemWith({earth, mars}, kind);
    TrajectoryWorkspace work(problem);
    const double expected = evaluateTrajectory(twoBodyVector, problem, work).value_or(0.0);

    TrajectoryEvaluator evaluator(problem);
    for (int call = 0; call < 2; ++call) {
      EXPECT_EQ(bitsOf(evaluator.objective(twoBodyVector)), bitsOf(expected));
      EXPECT_EQ(evaluator.workspace().deltaV, work.deltaV);
    }
  }
}

}  // namespace
}  // namespace varnoke
