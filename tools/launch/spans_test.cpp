/*
 * Checks the readers of epochs, axes and levels through the values they return and, for the limit
 * on levels, the exact message. The grids are small enough to work out by hand.
 */
#include "tools/launch/spans.h"

#include <gtest/gtest.h>

namespace varnoke::launch {
namespace {

TEST(Spans, ReadEpochsAsDatesOrDays) {
  EpochAxis departures, arrivals;
  std::string problem;
  ASSERT_TRUE(readAxes({"2026-09-01", "2026-09-11"}, {"9750", "9760.5"}, "2.5", "", departures,
                       arrivals, problem))
      << problem;
  // 26 years of 365 days and 7 leap days reach 9497 on 2026-01-01; 243 days more give 9740.
  EXPECT_EQ(departures.first, 9740.0);  // 2026-09-01
  EXPECT_EQ(departures.count, 5u);      // 9740 ... 9750 in steps of 2.5
  EXPECT_EQ(arrivals.first, 9750.0);
  // The span of 10.5 days holds four whole steps of 2.5, hence five epochs.
  EXPECT_EQ(arrivals.count, 5u);  // 9760.5 is past 9760
  ASSERT_TRUE(readAxes({"0", "10"}, {"5", "5"}, "", "", departures, arrivals, problem));
  EXPECT_EQ(departures.count, defaultAxisCount);
  EXPECT_EQ(departures.at(200), 10.0);
  EXPECT_EQ(arrivals.count, 1u);  // a span of one epoch
}

TEST(Spans, ReadLevelsSortedOnce) {
  std::vector<double> levels;
  std::string problem;
  ASSERT_TRUE(readLevels("--c3-levels", "15,10,12.5,10", levels, problem));
  EXPECT_EQ(levels, (std::vector<double>{10.0, 12.5, 15.0}));
  ASSERT_TRUE(readLevels("--c3-levels", "", levels, problem));
  EXPECT_TRUE(levels.empty());
  std::string many = "1";
  // Builds the list 1 to 101, one level more than is allowed.
  for (int k = 2; k <= 101; ++k) many += "," + std::to_string(k);
  EXPECT_FALSE(readLevels("--c3-levels", many, levels, problem));
  EXPECT_EQ(problem, "--c3-levels: at most 100 levels");
  // The first two leave an empty word beside a comma, and "1;2" is read as one word because only
  // commas separate.
  for (const char* text : {",", "1,", "a", "1;2", "nan"}) {
    EXPECT_FALSE(readLevels("--vinf-levels", text, levels, problem)) << text;
  }
}

}  // namespace
}  // namespace varnoke::launch
