#pragma once

#include <string>

namespace varnoke::eval {

// Appends an objective as text that strtod reads back as the same double:
// 17 significant digits, as printf's "%.17g" writes them; "nan" for every
// NaN, "inf" and "-inf".
//
// Given:
//   objective   the value (km/s)
// Returned (arguments):
//   text        the value's text appended; nothing else changed
void appendObjective(double objective, std::string& text);

}  // namespace varnoke::eval
