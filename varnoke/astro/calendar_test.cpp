/*
 * Checks the calendar conversions against day counts worked out by hand, and against each other.
 * One table of epochs and dates serves calendarDate and, read backwards, readEpoch; a second one
 * gives daysFromCivil the same whole days as numbers. A sweep over 800 years then compares the two
 * directions, and the last test feeds readEpoch texts that it must refuse without touching its
 * output.
 */
#include "varnoke/astro/calendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace varnoke {
namespace {

// Day counts from 2000-01-01 worked out by hand from the month lengths and
// the Gregorian leap rule (every fourth year, not centuries unless they
// divide by 400).
struct DateCase {
  // Shown by SCOPED_TRACE when the row fails, so it says what the row is there to catch.
  const char* name;
  double mjd2000;
  const char* date;
};

// The rows sit on both sides of the places where the arithmetic changes: the origin, the end of
// February, century years, year 0 and year 9999, where the sign appears. The count for year 0 is
// 2000 * 365 + 485 leap days = 730485, year 0 being a leap year itself.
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

// The whole days of the table above, by their dates.
struct CivilCase {
  long long year;
  int month;
  int day;
  long long mjd2000;
};

// Days 59 and 60 lie on either side of an era boundary, since eras begin on 1 March 2000. Year 0
// tests the rounding down: January belongs to year -1, so the era is (-1 - 2399) / 400 = -6 and
// the year within it 399.
const CivilCase civilCases[] = {
    {2000, 1, 1, 0},
    {1999, 12, 31, -1},
    {2003, 11, 17, 1416},
    {2000, 2, 29, 59},
    {2000, 3, 1, 60},
    {2100, 1, 1, 36525},
    {2100, 3, 1, 36584},
    {1900, 1, 1, -36524},
    {0, 1, 1, -730485},
    {-1, 12, 31, -730486},
    {10000, 1, 1, 2921940},
    // 1970-01-01: 30 years of 365 days and the 7 leap days 1972 ... 1996.
    {1970, 1, 1, -10957},
};

TEST(DaysFromCivil, CountsTheDaysOfCalendarDate) {
  for (const CivilCase& c : civilCases) {
    SCOPED_TRACE(c.mjd2000);
    EXPECT_EQ(daysFromCivil(c.year, c.month, c.day), c.mjd2000);
  }
}

TEST(DaysFromCivil, InvertsCalendarDateOverTwoEras) {
  // Runs from 1600-01-01 to 2400-01-01. The step of 37 days is longer than a month, so the samples
  // fall on varying days of the month.
  for (long long days = -146097; days <= 146097; days += 37) {
    const std::string date = calendarDate(static_cast<double>(days));
    long long year = 0;
    int month = 0;
    int day = 0;
    // Years in this range print as four digits without a sign, so the dashes in the format match
    // the separators and sscanf stops at the T.
    ASSERT_EQ(std::sscanf(date.c_str(), "%lld-%d-%d", &year, &month, &day), 3) << date;
    EXPECT_EQ(daysFromCivil(year, month, day), days) << date;
  }
}

TEST(CalendarDate, GivesNoDateForEpochsWithoutOne) {
  // 2e9 is finite but beyond the limit of 1e9 days; NaN is caught because the limit is tested as a
  // negated <=.
  for (double epoch : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), -1e300, 2e9}) {
    SCOPED_TRACE(epoch);
    EXPECT_EQ(calendarDate(epoch), "");
  }
}

// The dates of the table above, read back as the epochs the commands take
// (whole seconds only, which the table's dates name exactly), and the
// forms of a time of day.
TEST(ReadEpoch, ReadsDatesAsTheirDayCounts) {
  for (const DateCase& c : dateCases) {
    const std::string date = c.date;
    // readEpoch takes exactly four digits for the year, so signed years cannot be read back.
    if (date[0] == '-' || date[0] == '+') continue;
    SCOPED_TRACE(c.name);
    double epoch = 0.0;
    ASSERT_TRUE(readEpoch(date, epoch));
    // Compares dates, not epochs, because the rounding rows do not return to their own epoch: 0.4
    // s reads back as 0.
    EXPECT_EQ(calendarDate(epoch), date);
  }
  const struct {
    const char* text;
    double mjd2000;
  } forms[] = {
      {"2000-01-01", 0.0},
      {"2000-01-01T12:00", 0.5},
      {"2000-01-01T06:00:00Z", 0.25},
      {"2000-01-02T00:00:00.5", 1.0 + 0.5 / 86400.0},
      {"2026-09-01", 9740.0},  // 26 years of 365 days, 7 leap days, 243 days to September
      {"9740", 9740.0},
      {"-12.5", -12.5},
      {"1e3", 1000.0},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.text);
    double epoch = 0.0;
    ASSERT_TRUE(readEpoch(form.text, epoch));
    EXPECT_EQ(epoch, form.mjd2000);
  }
}

TEST(ReadEpoch, RefusesTextsThatNameNoEpoch) {
  // "2026-1-01" and "26-01-01" are too short for a date and are tried as numbers, where strtod
  // stops at the first dash. "1e400" overflows to infinity and fails the finite test.
  for (const char* text : {"",
                           " 12",
                           "12 ",
                           "nan",
                           "inf",
                           "1e400",
                           "2026-02-29",
                           "2026-13-01",
                           "2026-00-10",
                           "2026-04-31",
                           "2026-1-01",
                           "2026-01-01T24:00",
                           "2026-01-01T10:60",
                           "2026-01-01T10:00:60",
                           "2026-01-01T10",
                           "2026-01-01 10:00",
                           "2026-01-01T10:00:00.",
                           "2026-01-01Z1",
                           "26-01-01",
                           "2026-01-01x",
                           "12abc"}) {
    SCOPED_TRACE(text);
    // A value that no text here names, so that a write before the refusal would show.
    double epoch = 7.0;
    EXPECT_FALSE(readEpoch(text, epoch));
    EXPECT_EQ(epoch, 7.0);
  }
}

}  // namespace
}  // namespace varnoke
