/*
 * Checks the window edges and counts launchWindows gives for valid spans, and the exception
 * message for each kind of malformed input.
 */
#include "varnoke/launch/windows.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace varnoke {
namespace {

TEST(LaunchWindows, CoverTheSpanInWindowsOfTheWidth) {
  const std::vector<LaunchWindow> even = launchWindows(0.0, 90.0, 30.0);
  // At k = 3 the next start would be 90, which is not below the end, so no empty fourth window
  // follows.
  ASSERT_EQ(even.size(), 3u);
  EXPECT_EQ(even[0].first, 0.0);
  EXPECT_EQ(even[0].last, 30.0);
  EXPECT_EQ(even[2].first, 60.0);
  EXPECT_EQ(even[2].last, 90.0);
  // The last one cut at the span's end.
  const std::vector<LaunchWindow> cut = launchWindows(10.0, 75.0, 30.0);
  // Starts fall at 10, 40 and 70; the third window would reach 100 and is cut to 75.
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[2].first, 70.0);
  EXPECT_EQ(cut[2].last, 75.0);
  // 2030-01-01 to 2040-01-01 in 30-day windows: 3652 days (two leap
  // days), 121 whole windows and a last one of 22 days.
  const std::vector<LaunchWindow> decade = launchWindows(10958.0, 14610.0, 30.0);
  ASSERT_EQ(decade.size(), 122u);
  EXPECT_EQ(decade.back().last - decade.back().first, 22.0);
}

TEST(LaunchWindows, RefuseMalformedSpansAndWidths) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double from, to, width;
    const char* message;
  } cases[] = {
      {0.0, inf, 30.0, "must be finite"},
      {10.0, 10.0, 30.0, "must end after it starts"},
      {10.0, 0.0, 30.0, "must end after it starts"},
      {0.0, 10.0, 0.0, "positive number of days"},
      {0.0, 10.0, -5.0, "positive number of days"},
      {0.0, 10.0, std::numeric_limits<double>::quiet_NaN(), "positive number of days"},
      {0.0, 1e9, 1.0, "more than 100000 windows"},
  };
  for (const auto& c : cases) {
    try {
      launchWindows(c.from, c.to, c.width);
      // Reached only when nothing was thrown, so accepting a malformed span fails the case.
      ADD_FAILURE() << c.message;
    } catch (const std::invalid_argument& e) {
      // Matching part of the message shows that the intended check refused the input, since every
      // check throws the same type.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace varnoke
