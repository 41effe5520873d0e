#include "varnoke/pareto/epsilon_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

using varnoke::SweepResult;
using varnoke::SweepSettings;

const std::size_t dimension = 5;

// A ZDT1-like pair over [0, 1]^5: second = x0, objective =
// g (1 - sqrt(x0 / g)) with g = 1 + 9 mean(x1 ... x4). The front is g = 1:
// objective = 1 - sqrt(second) for second in [0, 1], so that against the
// reference (1, 1) its hypervolume is the integral of sqrt(s) over [0, 1],
// 2/3.
void zdt1(const double* points, std::size_t count, double* objectives, double* seconds) {
  for (std::size_t j = 0; j < count; ++j) {
    const double* x = points + j * dimension;
    double sum = 0.0;
    for (std::size_t i = 1; i < dimension; ++i) sum += x[i];
    const double g = 1.0 + 9.0 * sum / static_cast<double>(dimension - 1);
    seconds[j] = x[0];
    objectives[j] = g * (1.0 - std::sqrt(x[0] / g));
  }
}

SweepResult sweep(std::uint64_t seed, unsigned threads, std::uint64_t budget) {
  const varnoke::Box box{std::vector<double>(dimension, 0.0), std::vector<double>(dimension, 1.0)};
  SweepSettings settings;
  settings.seed = seed;
  settings.threads = threads;
  settings.bounds = 20;
  varnoke::StopConditions stop;
  stop.maxEvaluations = budget;
  return varnoke::sweepFront(box, zdt1, 0.0, 1.0, settings, stop);
}

TEST(SweepFront, ReachesAKnownFront) {
  const SweepResult result = sweep(1, 2, 300000);
  EXPECT_EQ(result.evaluations, 300000u);
  EXPECT_EQ(result.stopped, varnoke::StopReason::budget);
  EXPECT_EQ(result.front.size(), 100u);
  // 100 points of the true front, spread as the capacity rule spreads
  // them, dominate all but about 1 / (2 x 100) of it; 0.01 leaves room
  // for points a little off the front.
  EXPECT_GT(varnoke::hypervolume(result.front, 1.0, 1.0), 2.0 / 3.0 - 0.01);
  // Both ends: the cheapest at second = 1 (objective 0), the other at 0.
  EXPECT_LT(result.front.back().objective, 1e-3);
  EXPECT_LT(result.front.front().second, 1e-3);
}

TEST(SweepFront, ReturnsNonDominatedPointsThatEvaluateToTheirObjectives) {
  const SweepResult result = sweep(3, 1, 100000);
  ASSERT_FALSE(result.front.empty());
  for (std::size_t i = 0; i < result.front.size(); ++i) {
    const varnoke::ParetoPoint& p = result.front[i];
    double objective = 0.0;
    double second = 0.0;
    zdt1(p.x.data(), 1, &objective, &second);
    EXPECT_EQ(objective, p.objective);
    EXPECT_EQ(second, p.second);
    if (i > 0) {
      EXPECT_LT(result.front[i - 1].second, p.second);
      EXPECT_GT(result.front[i - 1].objective, p.objective);
    }
  }
}

TEST(SweepFront, GivesOneFrontPerSeedOnAnyThreadCount) {
  const SweepResult one = sweep(7, 1, 60000);
  const SweepResult three = sweep(7, 3, 60000);
  ASSERT_EQ(one.front.size(), three.front.size());
  for (std::size_t i = 0; i < one.front.size(); ++i) {
    EXPECT_EQ(one.front[i].objective, three.front[i].objective);
    EXPECT_EQ(one.front[i].second, three.front[i].second);
    EXPECT_EQ(one.front[i].x, three.front[i].x);
  }
  // Another seed, another front (the ends of this one are the box's corners).
  const SweepResult other = sweep(8, 1, 60000);
  ASSERT_GT(other.front.size(), 2u);
  EXPECT_NE(one.front[1].x, other.front[1].x);
}

TEST(SweepFront, RejectsAnUnlimitedBudgetAndAMalformedRange) {
  const varnoke::Box box{{0.0}, {1.0}};
  varnoke::StopConditions stop;
  EXPECT_THROW(varnoke::sweepFront(box, zdt1, 0.0, 1.0, {}, stop), std::invalid_argument);
  stop.maxEvaluations = 10;
  EXPECT_THROW(varnoke::sweepFront(box, zdt1, 1.0, 1.0, {}, stop), std::invalid_argument);
  EXPECT_THROW(varnoke::sweepFront(box, zdt1, 0.0, NAN, {}, stop), std::invalid_argument);
}

}  // namespace
