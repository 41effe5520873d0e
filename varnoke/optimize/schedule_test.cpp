#include "varnoke/optimize/schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using varnoke::Schedule;
using varnoke::scheduleFor;

// From a hundred thousand evaluations to billions, in 2 to 40 dimensions:
// every run fits the budget, larger budgets never mean fewer or shorter
// runs, and the population is never below the standard one.
TEST(Schedule, FollowsTheBudgetAndTheDimension) {
  for (const std::size_t n : {2u, 6u, 10u, 22u, 40u}) {
    Schedule previous = scheduleFor(10000, n);
    for (double budget = 1e5; budget <= 1e10; budget *= 3.0) {
      const auto planned = static_cast<std::uint64_t>(budget);
      SCOPED_TRACE("n " + std::to_string(n) + ", budget " + std::to_string(planned));
      const Schedule s = scheduleFor(planned, n);
      EXPECT_GE(s.concurrentRuns, 1u);
      EXPECT_LE(s.concurrentRuns, varnoke::mostConcurrentRuns);
      EXPECT_GE(static_cast<double>(s.population), 4.0 + std::floor(3.0 * std::log(n)));
      EXPECT_GE(s.firstBudget, s.population);
      EXPECT_LE(s.firstBudget, s.lastBudget);
      EXPECT_LE(s.lastBudget, std::max(s.firstBudget, planned / 2));
      EXPECT_LE(s.warmupEvaluations, planned);
      EXPECT_GE(s.concurrentRuns, previous.concurrentRuns);
      EXPECT_GE(s.lastBudget, previous.lastBudget);
      previous = s;
    }
  }
}

// In 10 dimensions a long run is 400 n^2 = 40,000 evaluations. Below 32
// long runs, one run at once per 8 of them, their budgets grown over twice
// as many runs as the budget holds long ones, random starts doubling their
// population; from 32 on, whatever the budget, the 32 runs at once and the
// growth over 500 runs of the largest budgets (256 long runs and more).
TEST(Schedule, FromThirtyTwoLongRunsRunsTheSchemeOfTheLargestBudgets) {
  const struct {
    std::uint64_t budget;
    std::size_t concurrentRuns, growthRuns;
    bool growingPopulation;
  } cases[] = {
      {1200000, 3, 60, true},      // 30 long runs
      {1300000, 32, 500, false},   // 32.5
      {10000000, 32, 500, false},  // 250
      {50000000, 32, 500, false},  // 1,250
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("budget " + std::to_string(c.budget));
    const Schedule s = scheduleFor(c.budget, 10);
    EXPECT_EQ(s.concurrentRuns, c.concurrentRuns);
    EXPECT_EQ(s.growthRuns, c.growthRuns);
    EXPECT_EQ(s.growingPopulation, c.growingPopulation);
    EXPECT_EQ(s.alternateEvolution, c.growingPopulation);
    EXPECT_EQ(s.firstBudget, 1000u);  // 10 n^2
    EXPECT_EQ(s.lastBudget, 40000u);
    EXPECT_EQ(s.warmupRuns, 2 * c.concurrentRuns);
    EXPECT_EQ(s.warmupEvaluations, 0u);
  }
}

TEST(Schedule, WithoutABudgetPlansTheDefaultOne) {
  const Schedule unknown = scheduleFor(0, 22);
  const Schedule stated = scheduleFor(varnoke::defaultPlannedBudget, 22);
  EXPECT_EQ(unknown.concurrentRuns, stated.concurrentRuns);
  EXPECT_EQ(unknown.firstBudget, stated.firstBudget);
  EXPECT_EQ(unknown.lastBudget, stated.lastBudget);
  EXPECT_EQ(unknown.growthRuns, stated.growthRuns);
}

}  // namespace
