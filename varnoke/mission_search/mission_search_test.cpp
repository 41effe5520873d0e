/*
 * Checks the built-in mission definition against the arrays and problem it is made from, then runs
 * real searches on it through optimizeProblem. The searches cover the exact evaluation budget,
 * equal results on one and two threads, each way of stopping, and the refusal of a search that
 * could not end. The tests share one mission definition and otherwise set up their own searches.
 */
#include "varnoke/mission_search/mission_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"

namespace {

const varnoke::ProblemDefinition mission = varnoke::missionDefinition();

using varnoke::Search;
using varnoke::SearchResult;
using varnoke::StopReason;

// Compares bytes, not values, so +0 and -0 count as different; the size test comes first because
// memcmp reads a.size() numbers from both.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(MissionDefinition, IsTheMissionInItsStandardBox) {
  const varnoke::ProblemDefinition mission = varnoke::missionDefinition();
  const varnoke::TrajectoryProblem problem = varnoke::missionProblem();
  EXPECT_EQ(mission.problem.objectiveKind, problem.objectiveKind);
  EXPECT_EQ(mission.problem.sequence, problem.sequence);
  const varnoke::Box& box = mission.box;
  // The sizes are asserted, not just expected, because the loop below indexes both vectors up to
  // missionVectorSize.
  ASSERT_EQ(box.lower.size(), static_cast<std::size_t>(varnoke::missionVectorSize));
  ASSERT_EQ(box.upper.size(), static_cast<std::size_t>(varnoke::missionVectorSize));
  for (int k = 0; k < varnoke::missionVectorSize; ++k) {
    EXPECT_EQ(box.lower[k], varnoke::missionBoxLower[k]);
    EXPECT_EQ(box.upper[k], varnoke::missionBoxUpper[k]);
  }
}

// A budget is spent exactly, the best comes back with its objective
// evaluated again, and the thread count changes nothing.
TEST(OptimizeProblem, SpendsTheBudgetAndGivesOneResultOnAnyNumberOfThreads) {
  Search search;
  search.seed = 3;
  search.stop.maxEvaluations = 3001;  // ends inside a step
  search.threads = 1;
  const SearchResult one = varnoke::optimizeProblem(mission, search);
  search.threads = 2;
  const SearchResult two = varnoke::optimizeProblem(mission, search);

  EXPECT_EQ(one.stopped, StopReason::budget);
  EXPECT_EQ(one.evaluations, 3001u);
  ASSERT_EQ(one.x.size(), static_cast<std::size_t>(varnoke::missionVectorSize));
  // Exact equality is meant: searchResult evaluates the problem again at x, so the reported value
  // must match a direct evaluation to the last bit.
  EXPECT_EQ(one.objective, varnoke::missionObjective({one.x.data(), one.x.size()}));
  EXPECT_TRUE(sameBits(one.x, two.x));
  EXPECT_EQ(two.evaluations, one.evaluations);
}

// Each stop condition ends the search, a limit already reached before the
// first step.
TEST(OptimizeProblem, EndsAtEachStopCondition) {
  Search atTarget;
  atTarget.threads = 2;
  atTarget.stop.target = 1e300;  // any number reaches it
  const SearchResult reached = varnoke::optimizeProblem(mission, atTarget);
  EXPECT_EQ(reached.stopped, StopReason::target);
  EXPECT_FALSE(reached.x.empty());
  EXPECT_LE(reached.objective, 1e300);

  Search noTime;
  noTime.stop.seconds = 0.0;
  // Zero seconds have passed before the first step, so nothing is evaluated, x stays empty and the
  // objective keeps its NaN.
  const SearchResult timed = varnoke::optimizeProblem(mission, noTime);
  EXPECT_EQ(timed.stopped, StopReason::time);
  EXPECT_EQ(timed.evaluations, 0u);
  EXPECT_TRUE(timed.x.empty());
  EXPECT_TRUE(std::isnan(timed.objective));

  Search noBudget;
  noBudget.stop.maxEvaluations = 0;
  EXPECT_EQ(varnoke::optimizeProblem(mission, noBudget).stopped, StopReason::budget);

  EXPECT_THROW(varnoke::optimizeProblem(mission, Search{}), std::invalid_argument);
}

}  // namespace
