/*
 * Runs the mission search end to end and checks what a caller can rely on. Each test fills a
 * MissionSearch, passes it to optimizeMission and inspects the returned result: its stop reason,
 * evaluation count, point and objective. Apart from the bound on the reached target, numbers are
 * compared without any tolerance, so a change in rounding or in evaluation order can make a test
 * fail.
 */
#include "varnoke/mission_search/mission_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"

namespace {

using varnoke::MissionSearch;
using varnoke::MissionSearchResult;
using varnoke::StopReason;

// Compares representations instead of values: identical NaNs match, while 0.0 and -0.0 differ. The
// size test comes first so that memcmp never reads past the shorter vector.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(MissionSearch, TheBoxIsTheMissionsStandardBox) {
  const varnoke::Box box = varnoke::missionSearchBox();
  ASSERT_EQ(box.lower.size(), static_cast<std::size_t>(varnoke::missionVectorSize));
  ASSERT_EQ(box.upper.size(), static_cast<std::size_t>(varnoke::missionVectorSize));
  for (int k = 0; k < varnoke::missionVectorSize; ++k) {
    EXPECT_EQ(box.lower[k], varnoke::missionBoxLower[k]);
    EXPECT_EQ(box.upper[k], varnoke::missionBoxUpper[k]);
  }
}

// A budget is spent exactly, the best comes back with its objective
// evaluated again, and the thread count changes nothing.
TEST(MissionSearch, SpendsTheBudgetAndGivesOneResultOnAnyNumberOfThreads) {
  MissionSearch search;
  search.seed = 3;
  search.stop.maxEvaluations = 3001;  // ends inside a step
  search.threads = 1;
  const MissionSearchResult one = varnoke::optimizeMission(search);
  search.threads = 2;
  const MissionSearchResult two = varnoke::optimizeMission(search);

  EXPECT_EQ(one.stopped, StopReason::budget);
  EXPECT_EQ(one.evaluations, 3001u);
  ASSERT_EQ(one.x.size(), static_cast<std::size_t>(varnoke::missionVectorSize));
  EXPECT_EQ(one.objective, varnoke::missionObjective({one.x.data(), one.x.size()}));
  EXPECT_TRUE(sameBits(one.x, two.x));
  EXPECT_EQ(two.evaluations, one.evaluations);
}

// Each stop condition ends the search, a limit already reached before the
// first step.
TEST(MissionSearch, EndsAtEachStopCondition) {
  MissionSearch atTarget;
  atTarget.threads = 2;
  atTarget.stop.target = 1e300;  // any number reaches it
  const MissionSearchResult reached = varnoke::optimizeMission(atTarget);
  EXPECT_EQ(reached.stopped, StopReason::target);
  EXPECT_FALSE(reached.x.empty());
  EXPECT_LE(reached.objective, 1e300);

  MissionSearch noTime;
  noTime.stop.seconds = 0.0;
  const MissionSearchResult timed = varnoke::optimizeMission(noTime);
  EXPECT_EQ(timed.stopped, StopReason::time);
  EXPECT_EQ(timed.evaluations, 0u);
  // With no evaluation made there is no best point, so x is empty and the objective is NaN. A
  // caller has to check for this before indexing x.
  EXPECT_TRUE(timed.x.empty());
  EXPECT_TRUE(std::isnan(timed.objective));

  MissionSearch noBudget;
  noBudget.stop.maxEvaluations = 0;
  EXPECT_EQ(varnoke::optimizeMission(noBudget).stopped, StopReason::budget);

  // A default search, with no stop field touched, has to be refused with an exception instead of
  // being run.
  EXPECT_THROW(varnoke::optimizeMission(MissionSearch{}), std::invalid_argument);
}

}  // namespace
