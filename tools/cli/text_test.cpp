/*
 * Checks parseVectorLine and appendObjective against tables of inputs and exact results. For
 * parsing, numbers() writes a line of 1 to n with one entry optionally swapped for other text, and
 * oneToCount() builds the vector it should read as, so a case names only what differs. Outputs
 * often start with old content, so that a parser which fails to clear them is caught. Doubles are
 * compared exactly, without a tolerance.
 */
#include "tools/cli/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using varnoke::cli::LineKind;
using varnoke::cli::parseVectorLine;

// The messages in malformedCases spell this number out, and the cases one short and one over pass
// 21 and 23, so a change here has to be made there too.
const std::size_t count = 22;

// No loop index reaches npos, so as the default it leaves the entries unchanged.
const std::size_t noEntry = std::string::npos;

// The numbers 1 to n with the separator between them; entry `index`, if
// any, replaced by `text`.
std::string numbers(const std::string& separator, std::size_t n = count,
                    std::size_t index = noEntry, const std::string& text = "") {
  // The index counts from 0 but the numbers from 1: numbers(",", 3, 1, "x") gives "1,x,3". An
  // empty text leaves two separators side by side, which is how the "two commas" case is made.
  std::string line;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) line += separator;
    line += i == index ? text : std::to_string(i + 1);
  }
  return line;
}

// Takes the same index as numbers(), with the value its text should read as: oneToCount(3, 0.125)
// is 1, 2, 3, 0.125, 5 and so on to 22.
std::vector<double> oneToCount(std::size_t index = noEntry, double value = 0.0) {
  std::vector<double> values;
  for (std::size_t i = 0; i < count; ++i) values.push_back(i == index ? value : i + 1.0);
  return values;
}

struct ValidCase {
  const char* name;
  std::string line;
  // Must hold count entries, since the test indexes it up to count without checking its size.
  std::vector<double> expected;
};

const double inf = std::numeric_limits<double>::infinity();

// Several cases are there to reach the strtod fallback in readNumber. from_chars rejects the '+'
// of "+2.5e-1", stops after the "0" of "0x1p-3", and reports "1e-400" as out of range; strtod then
// reads 0.25, 0.125 and 0. In the mixed case, substr(7) drops "1 2 3 4" from the spaced line, so
// the hand-written start is followed by " 5 6 ..." and the count stays 22.
const ValidCase validCases[] = {
    {"spaces", numbers(" "), oneToCount()},
    {"commas", numbers(","), oneToCount()},
    {"commas with white space around", numbers(" ,\t"), oneToCount()},
    {"tabs and runs of spaces", "  " + numbers("\t  ") + "  ", oneToCount()},
    {"commas and spaces mixed", "1,2 3, 4" + numbers(" ").substr(7), oneToCount()},
    {"comment after the numbers", numbers(" ") + " # a comment, 1 2 3", oneToCount()},
    {"comment right after a number", numbers(" ") + "#note", oneToCount()},
    {"carriage return of a DOS line end", numbers(" ") + "\r", oneToCount()},
    {"exponent and sign", numbers(" ", count, 0, "+2.5e-1"), oneToCount(0, 0.25)},
    {"hexadecimal", numbers(" ", count, 3, "0x1p-3"), oneToCount(3, 0.125)},
    {"negative zero", numbers(" ", count, 1, "-0"), oneToCount(1, -0.0)},
    {"infinity", numbers(" ", count, 4, "-inf"), oneToCount(4, -inf)},
    {"infinity spelt out", numbers(" ", count, 4, "Infinity"), oneToCount(4, inf)},
    // Below the smallest subnormal, 2^-1074 (about 4.94e-324), by more than
    // half of it: strtod rounds to zero.
    {"underflow to zero", numbers(" ", count, 5, "1e-400"), oneToCount(5, 0.0)},
    {"smallest subnormal", numbers(" ", count, 5, "0x1p-1074"),
     oneToCount(5, std::numeric_limits<double>::denorm_min())},
    {"largest double", numbers(" ", count, 6, "1.7976931348623157e308"),
     oneToCount(6, std::numeric_limits<double>::max())},
    // Half the smallest subnormal is 2.4703282292062327208...e-324: what
    // lies below rounds to zero, what lies above to the subnormal.
    {"just below half the smallest subnormal", numbers(" ", count, 7, "2.4703282292062327e-324"),
     oneToCount(7, 0.0)},
    {"just above half the smallest subnormal", numbers(" ", count, 7, "2.4703282292062328e-324"),
     oneToCount(7, std::numeric_limits<double>::denorm_min())},
    // The exact decimal value of the double nearest 0.1; and a value a
    // last digit below 1 + 2^-53 = 1.000...0908203125, the midpoint between
    // 1 and the next double, which rounds down only if every digit counts.
    {"exact decimal of a double",
     numbers(" ", count, 8, "0.1000000000000000055511151231257827021181583404541015625"),
     oneToCount(8, 0.1)},
    {"digits beyond double precision",
     numbers(" ", count, 8, "1.00000000000000011102230246251565404236316680908203124"),
     oneToCount(8, 1.0)},
};

TEST(ParseVectorLine, ReadsValidLines) {
  for (const ValidCase& c : validCases) {
    SCOPED_TRACE(c.name);
    std::vector<double> values{99.0};
    std::string problem = "stale";
    EXPECT_EQ(parseVectorLine(c.line, count, values, problem), LineKind::vector);
    // Fatal, because the loop below would index past the end of a shorter vector.
    ASSERT_EQ(values.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(values[i], c.expected[i]) << "entry " << i;
      // -0.0 == 0.0 holds, so the comparison above cannot tell whether "-0" kept its sign.
      EXPECT_EQ(std::signbit(values[i]), std::signbit(c.expected[i])) << "entry " << i;
    }
    EXPECT_EQ(problem, "");
  }
}

// NaN is unequal to itself, so these texts cannot stand in validCases, whose check is EXPECT_EQ.
// readNumber hands a NaN to strtod even when from_chars accepts it.
TEST(ParseVectorLine, ReadsNaN) {
  for (const std::string text : {"nan", "-NaN", "nan(123)"}) {
    SCOPED_TRACE(text);
    std::vector<double> values;
    std::string problem;
    ASSERT_EQ(parseVectorLine(numbers(" ", count, 2, text), count, values, problem),
              LineKind::vector);
    EXPECT_TRUE(std::isnan(values[2]));
  }
}

TEST(ParseVectorLine, SkipsBlankAndCommentLines) {
  // For "   # 1 2 3" the parser stops at '#', so the three numbers are not counted and the line is
  // blank, not one with a wrong count.
  for (const std::string line : {"", "   ", "\t\r", "# only a comment", "   # 1 2 3"}) {
    SCOPED_TRACE("line \"" + line + "\"");
    std::vector<double> values{1.0};
    std::string problem = "stale";
    EXPECT_EQ(parseVectorLine(line, count, values, problem), LineKind::blank);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(problem, "");
  }
}

struct MalformedCase {
  const char* name;
  std::string line;
  std::string problem;
};

// Where a line has several faults, the first one met from the left is reported, and the count is
// compared only at the end: "1 x 3" names "x", and " , " lacks the number before its comma. With
// semicolons the whole line is one token; "1;" to "9;" take 18 characters and "10;" to "16;" 21
// more, so the cut at 40 keeps just the "1" of 17. In the UTF-8 case index 40 holds the
// continuation byte, so the cut moves back to 39.
const MalformedCase malformedCases[] = {
    {"one number short", numbers(" ", 21), "expected 22 numbers, found 21"},
    {"one number over", numbers(",", 23), "expected 22 numbers, found 23"},
    {"a single number", "42", "expected 22 numbers, found 1"},
    {"numbers after a comment do not count", numbers(" ", 21) + " # 22",
     "expected 22 numbers, found 21"},
    {"word", numbers(" ", count, 7, "abc"), "not a number: \"abc\""},
    {"two decimal points", numbers(" ", count, 7, "1.2.3"), "not a number: \"1.2.3\""},
    {"exponent without digits", numbers(" ", count, 7, "1e"), "not a number: \"1e\""},
    {"semicolon separator", numbers(";"),
     "not a number: \"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;1...\""},
    {"bad token wins over the count", numbers(" ", 3, 1, "x"), "not a number: \"x\""},
    {"beyond the largest double", numbers(" ", count, 8, "1e999"),
     "out of double range: \"1e999\""},
    {"beyond the most negative double", numbers(" ", count, 8, "-2e308"),
     "out of double range: \"-2e308\""},
    // Quoted tokens end after 40 characters, marked "...", so that a long
    // one does not make a long message; a cut that would fall inside a
    // two-byte UTF-8 sequence ("\xc3\xa9", e with an acute accent) moves to
    // its start.
    {"word of 40 characters quoted whole", numbers(" ", count, 7, std::string(40, 'w')),
     "not a number: \"" + std::string(40, 'w') + "\""},
    {"word of 41 characters cut", numbers(" ", count, 7, std::string(41, 'w')),
     "not a number: \"" + std::string(40, 'w') + "...\""},
    {"ten million characters cut", numbers(" ", count, 7, std::string(10000000, 'w')),
     "not a number: \"" + std::string(40, 'w') + "...\""},
    {"cut before a two-byte sequence", numbers(" ", count, 7, std::string(39, 'w') + "\xc3\xa9w"),
     "not a number: \"" + std::string(39, 'w') + "...\""},
    {"long number out of range cut", numbers(" ", count, 8, "1" + std::string(400, '0')),
     "out of double range: \"1" + std::string(39, '0') + "...\""},
    {"leading comma", "," + numbers(","), "a comma without a number before it"},
    {"two commas", numbers(",", count, 9, ""), "a comma without a number before it"},
    {"trailing comma", numbers(",") + ",", "a comma without a number after it"},
    {"comma alone", " , ", "a comma without a number before it"},
};

TEST(ParseVectorLine, RejectsMalformedLinesWithTheReason) {
  for (const MalformedCase& c : malformedCases) {
    SCOPED_TRACE(c.name);
    std::vector<double> values{1.0};
    std::string problem;
    EXPECT_EQ(parseVectorLine(c.line, count, values, problem), LineKind::malformed);
    EXPECT_EQ(problem, c.problem);
    // Numbers read before the fault must go as well: with "abc" at index 7, seven values were
    // already stored.
    EXPECT_TRUE(values.empty());
  }
}

using limits = std::numeric_limits<double>;

// Starts from an empty string because appendObjective only appends.
std::string textOf(double value) {
  std::string text;
  varnoke::cli::appendObjective(value, text);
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
    // Compares characters, not pointers, since the left side is a std::string.
    EXPECT_EQ(textOf(c.value), c.text);
  }
}

// 0.25 is exact in binary and prints short, so a failure here points to the text before it being
// changed.
TEST(AppendObjective, KeepsWhatTheTextHeld) {
  std::string text = "12.5 ";
  varnoke::cli::appendObjective(0.25, text);
  EXPECT_EQ(text, "12.5 0.25");
}

// Seventeen significant digits tell any two doubles apart. 1 + 2^-52 is written as
// 1.0000000000000002; with 16 digits it would become 1 and read back as a different double.
TEST(AppendObjective, ReadsBackAsTheSameDouble) {
  // One ulp above 1, and values spread over the exponent range.
  const double values[] = {1.0 + limits::epsilon(), 12.345678901234567, 6.02214076e23,
                           -1.602176634e-19,        limits::min(),      3.0 * limits::denorm_min()};
  for (double value : values) {
    const std::string text = textOf(value);
    // Needs values that equal themselves, so a NaN cannot be added to this list.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
}

}  // namespace
