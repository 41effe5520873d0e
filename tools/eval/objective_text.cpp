#include "tools/eval/objective_text.h"

#include <cmath>
#include <cstdio>

namespace varnoke::eval {

std::string formatObjective(double objective) {
  // printf would write "-nan" for a NaN with its sign bit set.
  if (std::isnan(objective)) return "nan";
  if (std::isinf(objective)) return objective > 0.0 ? "inf" : "-inf";
  char text[32];  // the longest, "-1.2345678901234567e-308", has 24 characters
  std::snprintf(text, sizeof text, "%.17g", objective);
  return text;
}

}  // namespace varnoke::eval
