/*
 * Checks calendarDate against a table of hand-computed dates, then against epochs that have no
 * date. The table covers the leap rule on both sides of the origin, the sign and width of the
 * year, and rounding to the second; the second test expects an empty string.
 */
#include "varnoke/astro/calendar.h"

#include <gtest/gtest.h>

#include <limits>

namespace varnoke {
namespace {

// Day counts from 2000-01-01 worked out by hand from the month lengths and
// the Gregorian leap rule (every fourth year, not centuries unless they
// divide by 400).
struct DateCase {
  const char* name;
  double mjd2000;
  const char* date;
};

// Fractions count forward from midnight even before the origin: -0.25 is day -1 plus 0.75, hence
// 18:00. In 1416.75, 1096 + 304 days reach 1 November and 16 more the 17th.
const DateCase dateCases[] = {
    {"the origin", 0.0, "2000-01-01T00:00:00"},
    {"a quarter of a day before", -0.25, "1999-12-31T18:00:00"},
    {"2003: 1096 days to January, 304 more to November", 1416.75, "2003-11-17T18:00:00"},
    {"2000 is a leap year", 59.0, "2000-02-29T00:00:00"},
    {"the day after the leap day", 60.0, "2000-03-01T00:00:00"},
    {"25 leap days in a century: 2100-01-01", 36525.0, "2100-01-01T00:00:00"},
    {"2100 is no leap year", 36525.0 + 59.0, "2100-03-01T00:00:00"},
    {"24 leap days back to 1900", -36524.0, "1900-01-01T00:00:00"},
    {"730485 days back to year 0", -730485.0, "0000-01-01T00:00:00"},
    {"the day before year 0", -730486.0, "-0001-12-31T00:00:00"},
    {"year 10000: 8000 years with 2000 - 60 leap days", 2921940.0, "+10000-01-01T00:00:00"},
    {"to the nearest second, down", 0.4 / 86400.0, "2000-01-01T00:00:00"},
    {"to the nearest second, up", 0.6 / 86400.0, "2000-01-01T00:00:01"},
    {"a second short of midnight rounds to the next day", 1.0 - 0.2 / 86400.0,
     "2000-01-02T00:00:00"},
    {"hours, minutes and seconds", (13.0 * 3600.0 + 7.0 * 60.0 + 9.0) / 86400.0,
     "2000-01-01T13:07:09"},
};

TEST(CalendarDate, CountsDaysWithoutLeapSeconds) {
  for (const DateCase& c : dateCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(calendarDate(c.mjd2000), c.date);
  }
}

TEST(CalendarDate, GivesNoDateForEpochsWithoutOne) {
  // 2e9 is finite and would fit a 32-bit integer, so it exercises the limit of a billion days by
  // itself.
  for (double epoch : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), -1e300, 2e9}) {
    SCOPED_TRACE(epoch);
    EXPECT_EQ(calendarDate(epoch), "");
  }
}

}  // namespace
}  // namespace varnoke
