#include "tools/eval/objective_text.h"

#include <charconv>
#include <cmath>

namespace varnoke::eval {

void appendObjective(double objective, std::string& text) {
  // printf would write "-nan" for a NaN with its sign bit set.
  if (std::isnan(objective)) {
    text += "nan";
    return;
  }
  // to_chars with a precision is defined as printf's %.17g in the C locale,
  // without printf's cost; it also writes inf and -inf.
  char digits[32];  // the longest, "-1.2345678901234567e-308", has 24 characters
  const std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits, objective, std::chars_format::general, 17);
  text.append(digits, written.ptr);
}

}  // namespace varnoke::eval
