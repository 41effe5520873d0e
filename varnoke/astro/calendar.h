#pragma once

#include <string>

namespace varnoke {

// Calendar date and time of an epoch, ISO 8601 to the nearest second.
//
// Given:
//   mjd2000   days from 2000-01-01T00:00:00; every day has 86400 s (no
//             leap seconds), and the Gregorian calendar runs back without
//             a break
// Returned (function value):
//   "YYYY-MM-DDThh:mm:ss", e.g. "2003-11-17T18:00:00" for 1416.75; years
//   before 0 and after 9999 with a sign and as many digits as they need
//
// Out of domain: NaN, infinities and epochs beyond a billion days give an
// empty string.
std::string calendarDate(double mjd2000);

// Day count of a calendar date, the inverse of calendarDate's date part.
//
// Given:
//   year    any, astronomical numbering (year 0 is 1 BC), Gregorian
//           calendar without a break
//   month   1 to 12
//   day     1 to the month's length
// Returned (function value):
//           days from 2000-01-01 to that date (MJD2000 of its midnight),
//           negative before it
//
// Out of domain: nothing is checked; a day beyond its month counts on into
// the next, a month outside 1 to 12 gives a meaningless count, and years
// beyond about +-2.5e13 overflow.
long long daysFromCivil(long long year, int month, int day);

// The epoch that a text names, as problem files and the commands take
// epochs: MJD2000 days as a number (1234.5, -3e2), or a calendar date
// YYYY-MM-DD, optionally with a time of day THH:MM or THH:MM:SS[.fraction]
// and a trailing Z (UTC, as every date here is).
//
// Returned (arguments):
//   mjd2000   the epoch; unchanged when the text names none
// Returned (function value):
//   false for any other text: a number that is not finite, a date that
//   does not exist (2026-02-29, month 13, 24:00), extra characters
bool readEpoch(const std::string& text, double& mjd2000);

}  // namespace varnoke
