#pragma once

#include <string>

namespace varnoke::eval {

// An objective as text that strtod reads back as the same double: 17
// significant digits ("%.17g"); "nan" for every NaN, "inf" and "-inf".
std::string formatObjective(double objective);

}  // namespace varnoke::eval
