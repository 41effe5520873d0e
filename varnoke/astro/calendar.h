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
//   before 0 and after 9999 with a sign and as many digits as they need;
//   an empty string for NaN, infinities and epochs beyond a billion days
std::string calendarDate(double mjd2000);

}  // namespace varnoke
