/*
 * Converts between day counts from 2000-01-01 and Gregorian dates, as numbers and as text. Both
 * directions use whole-number arithmetic on years that begin on 1 March, so that the leap day ends
 * its year and every 400-year era has 146097 days. calendarDate rounds to seconds, splits off the
 * time of day and hands the days to civilFromDays. readEpoch checks the fields it reads before it
 * calls daysFromCivil, which checks nothing, and takes text not shaped like a date as a plain
 * number.
 */
#include "varnoke/astro/calendar.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace varnoke {

namespace {

constexpr long long secondsPerDay = 86400;
// Holds the count of seconds to 8.64e13, well within long long, before llround is called.
constexpr double latestDays = 1e9;

// Year, month and day of a day count from 2000-03-01, the start of a
// 400-year cycle of the Gregorian calendar with the leap day at its end.
void civilFromDays(long long days, long long& year, int& month, int& day) {
  // Rounds down where plain division would round towards zero: day -1 gives era -1 and dayOfEra
  // 146096.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;  // [0, 146096]
  // Removing the leap days first keeps the last day in its year: (146096 - 100 + 4 - 1) / 365 is
  // 399, while 146096 / 365 would be 400.
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // [0, 399]
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Five months from March last 153 days. Day 365 gives 1827 / 153 = 11, February, and then 365 -
  // 337 + 1 = 29.
  const long long monthFromMarch = (5 * dayOfYear + 2) / 153;  // [0, 11]
  day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  year = 2000 + era * 400 + yearOfEra + (month <= 2 ? 1 : 0);
}

// On success at stands just past the digits; a terminating null is no digit, so reading stops
// there.
bool readDigits(const char*& at, int digits, int& value) {
  value = 0;
  for (int k = 0; k < digits; ++k, ++at) {
    if (*at < '0' || *at > '9') return false;
    value = value * 10 + (*at - '0');
  }
  return true;
}

int daysInMonth(long long year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// THH:MM[:SS[.fraction]][Z] after a date, as seconds of the day.
bool readTimeOfDay(const char* at, double& seconds) {
  int hour, minute, second = 0;
  if (*at++ != 'T' || !readDigits(at, 2, hour) || *at++ != ':' || !readDigits(at, 2, minute)) {
    return false;
  }
  double fraction = 0.0;
  if (*at == ':') {
    ++at;
    if (!readDigits(at, 2, second)) return false;
    if (*at == '.') {
      const char* digits = ++at;
      double scale = 0.1;
      for (; *at >= '0' && *at <= '9'; ++at, scale *= 0.1) fraction += (*at - '0') * scale;
      if (at == digits) return false;
    }
  }
  if (*at == 'Z') ++at;
  if (*at != '\0' || hour > 23 || minute > 59 || second > 59) return false;
  seconds = hour * 3600.0 + minute * 60.0 + second + fraction;
  return true;
}

}  // namespace

long long daysFromCivil(long long year, int month, int day) {
  // Counted from 2000-03-01, as civilFromDays counts, with January and
  // February the end of the year before.
  if (month <= 2) --year;
  const long long era = (year >= 2000 ? year - 2000 : year - 2399) / 400;
  const long long yearOfEra = year - 2000 - era * 400;  // [0, 399]
  const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra + 60;
}

std::string calendarDate(double mjd2000) {
  if (!(std::fabs(mjd2000) <= latestDays)) return "";
  // Rounding comes before the split, so that 23:59:59.8 carries into the next date instead of
  // printing 60 seconds.
  const long long seconds = std::llround(mjd2000 * static_cast<double>(secondsPerDay));
  long long days = seconds / secondsPerDay;
  long long secondOfDay = seconds % secondsPerDay;
  // For -0.25 the remainder is -21600 s, which becomes 64800 s (18:00) of day -1.
  if (secondOfDay < 0) {
    secondOfDay += secondsPerDay;
    --days;
  }
  long long year;
  int month;
  int day;
  // 2000-01-01 lies 60 days before 2000-03-01.
  civilFromDays(days - 60, year, month, day);

  char text[48];
  const char* const yearFormat = (year >= 0 && year <= 9999) ? "%04lld" : "%+05lld";
  int length = std::snprintf(text, sizeof text, yearFormat, year);
  std::snprintf(text + length, sizeof text - length, "-%02d-%02dT%02lld:%02lld:%02lld", month, day,
                secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
  return text;
}

bool readEpoch(const std::string& text, double& mjd2000) {
  const char* at = text.c_str();
  int year, month, day;
  if (text.size() >= 10 && readDigits(at, 4, year) && *at++ == '-' && readDigits(at, 2, month) &&
      *at++ == '-' && readDigits(at, 2, day)) {
    // The month is tested first because daysInMonth indexes its table with it.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    double seconds = 0.0;
    if (*at != '\0' && !readTimeOfDay(at, seconds)) return false;
    mjd2000 = static_cast<double>(daysFromCivil(year, month, day)) + seconds / 86400.0;
    return true;
  }
  // strtod would skip leading white space, so it is refused here.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
  mjd2000 = value;
  return true;
}

}  // namespace varnoke
