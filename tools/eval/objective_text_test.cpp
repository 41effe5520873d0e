#include "tools/eval/objective_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using limits = std::numeric_limits<double>;

std::string textOf(double value) {
  std::string text;
  varnoke::eval::appendObjective(value, text);
  return text;
}

struct TextCase {
  const char* name;
  double value;
  const char* text;
};

// Values whose shortest exact reading needs all 17 digits, values that
// print short, and the special values.
const TextCase textCases[] = {
    {"one tenth", 0.1, "0.10000000000000001"},
    {"one third", 1.0 / 3.0, "0.33333333333333331"},
    {"integer", 7.0, "7"},
    // %g's switch between the forms: fixed for decimal exponents from -4 to
    // 16, an exponent of at least two digits beyond. The double nearest
    // 1e-5 is 1.00000000000000008180...e-5.
    {"fixed with 17 digits before the point", 1e16, "10000000000000000"},
    {"exponent from 18 digits before the point", 1e17, "1e+17"},
    {"fixed down to 1e-4", 1e-4, "0.0001"},
    {"exponent below 1e-4", 1e-5, "1.0000000000000001e-05"},
    {"negative zero", -0.0, "-0"},
    {"largest double", limits::max(), "1.7976931348623157e+308"},
    {"smallest subnormal", limits::denorm_min(), "4.9406564584124654e-324"},
    {"infinity", limits::infinity(), "inf"},
    {"negative infinity", -limits::infinity(), "-inf"},
    {"NaN", limits::quiet_NaN(), "nan"},
    {"NaN with its sign bit", -limits::quiet_NaN(), "nan"},
};

TEST(AppendObjective, WritesSeventeenSignificantDigits) {
  for (const TextCase& c : textCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(textOf(c.value), c.text);
  }
}

TEST(AppendObjective, KeepsWhatTheTextHeld) {
  std::string text = "12.5 ";
  varnoke::eval::appendObjective(0.25, text);
  EXPECT_EQ(text, "12.5 0.25");
}

TEST(AppendObjective, ReadsBackAsTheSameDouble) {
  // One ulp above 1, and values spread over the exponent range.
  const double values[] = {1.0 + limits::epsilon(), 12.345678901234567, 6.02214076e23,
                           -1.602176634e-19,        limits::min(),      3.0 * limits::denorm_min()};
  for (double value : values) {
    const std::string text = textOf(value);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
}

}  // namespace
