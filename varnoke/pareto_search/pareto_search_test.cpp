/*
 * Runs the same seeded search on one and on two threads, then checks that the fronts agree
 * exactly, that no point dominates another and that each point's objectives can be recomputed from
 * its vector.
 */
#include "varnoke/pareto_search/pareto_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "varnoke/mission/mission.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/trajectory/evaluator.h"

namespace {

varnoke::SweepResult missionFront(unsigned threads) {
  varnoke::ParetoSearch search;
  search.seed = 11;
  search.threads = threads;
  search.bounds = 4;
  search.stop.maxEvaluations = 40000;
  return varnoke::paretoFront(varnoke::missionProblem(), varnoke::missionDefinition().box, search);
}

TEST(ParetoFront, PointsAreNonDominatedAndEvaluateToTheirObjectivesOnAnyThreadCount) {
  const varnoke::SweepResult one = missionFront(1);
  const varnoke::SweepResult two = missionFront(2);
  EXPECT_EQ(one.evaluations, 40000u);
  // Asks for more than two points, so that the checks below cover more than a pair of ends.
  ASSERT_GT(one.front.size(), 2u);
  ASSERT_EQ(one.front.size(), two.front.size());
  varnoke::TrajectoryEvaluator evaluator(varnoke::missionProblem());
  for (std::size_t i = 0; i < one.front.size(); ++i) {
    const varnoke::ParetoPoint& p = one.front[i];
    // Exact equality is meant: the batch evaluation promises the same bits as a single one.
    EXPECT_EQ(evaluator.objective(p.x), p.objective);
    EXPECT_EQ(varnoke::secondObjective(varnoke::SecondObjective::flightTime,
                                       varnoke::missionProblem(), p.x),
              p.second);
    // Also compares p with itself, which passes because dominance needs one objective to be
    // strictly better.
    for (const varnoke::ParetoPoint& q : one.front) {
      EXPECT_FALSE(varnoke::dominates(q.objective, q.second, p.objective, p.second));
    }
    EXPECT_EQ(two.front[i].x, p.x);
    EXPECT_EQ(two.front[i].objective, p.objective);
  }
}

}  // namespace
