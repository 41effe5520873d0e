/*
 * Runs readVectorOnLine on short inputs held in a string stream and compares both its result and
 * its complete messages, so that a complaint about some other line fails the test.
 */
#include "tools/cli/vector_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Has no line break of its own; the last case uses it bare to show that an unterminated line still
// counts as one.
const std::string vector22 = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22";

// Line N alone is looked at: what is wrong elsewhere is not said, and what
// is wrong with line N is.
struct LineCase {
  const char* name;
  std::string input;
  long line;
  bool found;
  std::string messages;
};

const LineCase lineCases[] = {
    {"the vector of line 3 after malformed lines", "bad\n1 2\n" + vector22 + "\nbad\n", 3, true,
     ""},
    {"a blank line", vector22 + "\n\n" + vector22 + "\n", 2, false,
     "<stdin>:2: no decision vector (a blank or comment line)\n"},
    {"a comment line", "# vectors\n" + vector22 + "\n", 1, false,
     "<stdin>:1: no decision vector (a blank or comment line)\n"},
    {"a malformed line", vector22 + "\n1 2 3\n", 2, false,
     "<stdin>:2: expected 22 numbers, found 3\n"},
    {"beyond the end", vector22 + "\nbad\n" + vector22 + "\n", 9, false,
     "<stdin>: no line 9 (3 lines)\n"},
    {"beyond a one-line input", vector22, 2, false, "<stdin>: no line 2 (1 line)\n"},
};

TEST(ReadVectorOnLine, LooksAtThatLineAlone) {
  for (const LineCase& c : lineCases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.input);
    std::ostringstream messages;
    std::vector<double> x;
    std::string source;
    // With no files named, the stream stands for standard input, hence "<stdin>" in the expected
    // messages.
    EXPECT_EQ(varnoke::cli::readVectorOnLine({}, in, "plot", 22, c.line, messages, x, source),
              c.found);
    EXPECT_EQ(messages.str(), c.messages);
    // The first and last values suffice to tell the wanted vector from the short and malformed
    // lines around it.
    if (c.found) {
      ASSERT_EQ(x.size(), 22u);
      EXPECT_EQ(x.front(), 1.0);
      EXPECT_EQ(x.back(), 22.0);
    }
  }
}

}  // namespace
