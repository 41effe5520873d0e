#include "varnoke/mission/mission.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "testsupport/bits.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {
namespace {

using testsupport::bitsOf;

// A candidate inside the usual search box of the mission: launch in 2004,
// an Earth resonance, Mars, two Earth passes, arrival some nine years on.
const DecisionVector candidate{{1540.0, 3.4, 0.55, 0.45, 370.0, 450.0, 390.0, 740.0,
                                1300.0, 0.4, 0.3,  0.5,  0.6,   0.45,  1.6,   3.0,
                                1.2,    2.1, 0.3,  -1.4, 2.2,   0.8}};

// The five manoeuvres and the arrival of the last evaluation, summed in
// flight order.
double changesAfterLaunch(const TrajectoryEvaluator& evaluator) {
  double sum = 0.0;
  for (int i = 1; i <= 6; ++i) sum += evaluator.workspace().deltaV[i];
  return sum;
}

TEST(MissionProblem, IsTheFixedRendezvous) {
  const TrajectoryProblem problem = missionProblem();
  EXPECT_EQ(problem.sequence, (std::vector<BodyCode>{3, 3, 4, 3, 3, 10}));
  EXPECT_EQ(problem.objectiveKind, ObjectiveKind::rendezvous);
  const double elements[6] = {3.50294972836275, 0.6319356, 7.12723, 50.92302, 11.36788, 0.0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(problem.customElements[k], elements[k]);
  EXPECT_EQ(problem.customEpoch, 52504.23754000012);
  EXPECT_EQ(problem.customMu, 0.0);
  EXPECT_EQ(decisionVectorSize(6, problem.objectiveKind),
            static_cast<std::size_t>(missionVectorSize));
}

// The launch excess speed shapes the path but is not counted: the objective
// is the five manoeuvres plus the speed relative to the small body.
TEST(MissionObjective, SumsTheManoeuvresAndTheArrivalNotTheLaunch) {
  ASSERT_EQ(candidate.entries.size(), static_cast<std::size_t>(missionVectorSize));
  TrajectoryEvaluator evaluator(missionProblem());
  const double evaluated = evaluator.objective(candidate);

  const double objective = missionObjective(candidate);
  EXPECT_TRUE(std::isfinite(objective));
  EXPECT_GT(objective, 0.0);
  EXPECT_EQ(objective, changesAfterLaunch(evaluator));
  EXPECT_EQ(bitsOf(objective), bitsOf(evaluated));
  EXPECT_EQ(evaluator.workspace().deltaV[0], 3.4);
}

// Without excess speed there is nothing to turn: u and v anywhere in [0, 1]
// leave the objective bit for bit. With it, they turn the launch and so
// change the path, and the objective is still only the path's velocity
// changes.
TEST(MissionObjective, LaunchDirectionActsOnlyThroughTheTrajectory) {
  DecisionVector x = candidate;
  x.entries[1] = 0.0;
  const double reference = missionObjective(x);
  for (double u : {0.0, 0.25, 0.9, 1.0}) {
    for (double v : {0.0, 0.3, 1.0}) {
      x.entries[2] = u;
      x.entries[3] = v;
      EXPECT_EQ(bitsOf(missionObjective(x)), bitsOf(reference)) << "u " << u << ", v " << v;
    }
  }

  x = candidate;
  x.entries[2] = 0.05;
  TrajectoryEvaluator evaluator(missionProblem());
  const double turned = evaluator.objective(x);
  EXPECT_NE(turned, missionObjective(candidate));
  EXPECT_EQ(turned, changesAfterLaunch(evaluator));
}

TEST(MissionObjective, RepeatedCallsAreBitIdentical) {
  DecisionVector other = candidate;
  other.entries[0] = 2100.0;
  const double first = missionObjective(candidate);
  missionObjective(other);  // nothing of this call may carry over
  EXPECT_EQ(bitsOf(missionObjective(candidate)), bitsOf(first));
  EXPECT_EQ(bitsOf(missionObjective(candidate)), bitsOf(first));
}

TEST(MissionObjective, NaNEntryGivesNaN) {
  for (int i : {0, 1, 4, 9, 14, 21}) {
    SCOPED_TRACE(i);
    DecisionVector x = candidate;
    x.entries[i] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(missionObjective(x)));
  }
}

}  // namespace
}  // namespace varnoke
