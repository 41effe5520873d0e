/*
 * Runs the command on argument lists and input text and compares its exit status, results and
 * messages with what is expected. ExpectedRun gathers the input and the output it should give side
 * by side, so the cases need no objective values written out. The cases cover the thread option,
 * the help text, odd file names, unreadable sources and standard input named repeatedly.
 */
#include "tools/eval/eval_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/commands.h"
#include "testsupport/eval_vectors.h"
#include "varnoke/mission/mission.h"

namespace {

using varnoke::missionVectorSize;
using varnoke::cli::test::Outcome;
using varnoke::cli::test::runCommand;
using varnoke::eval::evalUsage;
using varnoke::eval::exitInputFailed;
using varnoke::eval::exitSuccess;
using varnoke::eval::exitUsage;
using varnoke::eval::runEval;
using varnoke::eval::test::boxCandidates;
using varnoke::eval::test::ExpectedRun;

Outcome run(const std::vector<std::string>& arguments, const std::string& input) {
  return runCommand(runEval, arguments, input);
}

// Enough vectors that every thread of three parses and evaluates a share,
// with a malformed line in the middle.
ExpectedRun manyVectors() {
  const std::size_t count = 1000;
  const std::vector<double> box = boxCandidates(count);
  ExpectedRun expected("<stdin>");
  for (std::size_t j = 0; j < count; ++j) {
    // The bad line goes in ahead of vector 500, so vectors 0 to 499 come before it and 500 to 999
    // after; losing count of lines between threads would show in the message's line number.
    if (j == count / 2) expected.addMalformed("1 2 3 4", "expected 22 numbers, found 4");
    // box is one flat array of 22 numbers a vector, so vector 2 starts at entry 44.
    expected.addVector(box.data() + j * missionVectorSize);
  }
  return expected;
}

TEST(RunEval, PrintsTheSameForEveryThreadCount) {
  const ExpectedRun expected = manyVectors();
  const std::vector<std::vector<std::string>> commandLines = {
      {"--threads", "1"}, {"--threads", "2"}, {"--threads=3"}, {}};
  for (const std::vector<std::string>& arguments : commandLines) {
    // back() on an empty list would be undefined, hence the fixed name for the run without
    // arguments.
    SCOPED_TRACE(arguments.empty() ? "default" : arguments.back());
    const Outcome outcome = run(arguments, expected.input());
    EXPECT_EQ(outcome.status, exitInputFailed);
    EXPECT_EQ(outcome.results, expected.results());
    EXPECT_EQ(outcome.messages, expected.messages());
  }
}

TEST(RunEval, ReadsALastLineWithoutLineBreak) {
  const std::vector<double> box = boxCandidates(2);
  ExpectedRun expected("<stdin>");
  expected.addVector(box.data());
  expected.addVector(box.data() + missionVectorSize);
  std::string input = expected.input();
  // Takes off the last line break, so the second vector stops at the end of the input; the results
  // must match those of the complete text.
  input.pop_back();

  const Outcome outcome = run({"--threads", "2", "-"}, input);
  EXPECT_EQ(outcome.status, exitSuccess);
  EXPECT_EQ(outcome.results, expected.results());
}

// Written counts that name no count of threads, each with the reason given.
struct BadCountCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;
};

// Has to stand above badCountCases: these objects are initialised in the order of their
// definitions, and the table copies this string while it is built.
const std::string needsCount =
    "varnoke eval: --threads needs a whole number of threads from 1 to 65536, ";

// 25e-1 is 2.5 and so no whole number. 65537 is one past the cap, and 4294967296 is 2^32, which
// would turn into 0 if it were cut to 32 bits. In the last case the option ends the command line,
// so there is no word left for it to take.
const BadCountCase badCountCases[] = {
    {"zero", {"--threads", "0"}, needsCount + "not \"0\""},
    {"negative", {"--threads", "-2"}, needsCount + "not \"-2\""},
    {"word", {"--threads", "two"}, needsCount + "not \"two\""},
    {"fraction", {"--threads", "1.5"}, needsCount + "not \"1.5\""},
    {"fraction in exponent form", {"--threads", "25e-1"}, needsCount + "not \"25e-1\""},
    {"sign", {"--threads=+3"}, needsCount + "not \"+3\""},
    {"trailing letter", {"--threads=3x"}, needsCount + "not \"3x\""},
    // As for most command lines, "--threads=" gives the option no value.
    {"empty after =", {"--threads="}, "varnoke eval: --threads needs a number of threads"},
    {"beyond the cap", {"--threads", "65537"}, needsCount + "not \"65537\""},
    {"beyond 32 bits", {"--threads", "4294967296"}, needsCount + "not \"4294967296\""},
    {"missing", {"file.txt", "--threads"}, "varnoke eval: --threads needs a number of threads"},
};

TEST(RunEval, RejectsThreadCountsThatAreNoCount) {
  for (const BadCountCase& c : badCountCases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.arguments, "");
    EXPECT_EQ(outcome.status, exitUsage);
    EXPECT_EQ(outcome.results, "");
    EXPECT_EQ(outcome.messages, c.message + "\nrun 'varnoke eval --help' for its options\n");
  }
}

TEST(RunEval, AcceptsThreadCountsUpToTheCap) {
  const std::vector<double> box = boxCandidates(1);
  ExpectedRun expected("<stdin>");
  expected.addVector(box.data());
  // More threads than vectors: the evaluation uses as many as it can.
  // Counts as users write them: 2e0 and 6.5536e4 are whole numbers.
  for (const std::string count : {"1", "007", "000000000002", "65536", "2e0", "6.5536e4"}) {
    SCOPED_TRACE(count);
    // 65536 and 6.5536e4 are the cap itself, which is still allowed, and 000000000002 is 2 however
    // many zeros lead it.
    const Outcome outcome = run({"--threads", count}, expected.input());
    EXPECT_EQ(outcome.status, exitSuccess);
    EXPECT_EQ(outcome.results, expected.results());
    EXPECT_EQ(outcome.messages, "");
  }
}

TEST(RunEval, HelpDescribesTheThreadOption) {
  const Outcome outcome = run({"--help"}, "");
  EXPECT_EQ(outcome.status, exitSuccess);
  EXPECT_EQ(outcome.results, evalUsage);
  // The comparison above would hold even if the help text lost the option; these checks look for
  // the wording itself.
  EXPECT_NE(outcome.results.find("usage: varnoke eval [--problem FILE] [--threads N] [FILE...]"),
            std::string::npos);
  EXPECT_NE(outcome.results.find("--threads N"), std::string::npos);
  EXPECT_NE(outcome.results.find("--problem FILE"), std::string::npos);
}

// CLI11 ends the options at a lone --, so --threads is a file to open here; a message about
// reading it, not about a missing count, proves that.
TEST(RunEval, TakesEveryArgumentAfterDoubleDashAsAFile) {
  const Outcome outcome = run({"--", "--threads"}, "");
  EXPECT_EQ(outcome.status, exitInputFailed);
  EXPECT_EQ(outcome.messages, "varnoke eval: cannot read --threads: No such file or directory\n");
}

// A source that cannot be read is named with the system's reason, and the
// others are still read.
TEST(RunEval, SaysWhyASourceCannotBeRead) {
  const std::pair<std::string, std::string> cases[] = {
      {"no_such_file.txt", "cannot read no_such_file.txt: No such file or directory"},
      {".", "cannot read .: Is a directory"},
      {"/", "cannot read /: Is a directory"},
      {"no_such_folder/x.txt", "cannot read no_such_folder/x.txt: No such file or directory"},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file);
    // Standard input is empty and adds no line of its own, so the file's message must be the only
    // one.
    const Outcome outcome = run({file, "-"}, "");
    EXPECT_EQ(outcome.status, exitInputFailed);
    EXPECT_EQ(outcome.messages, "varnoke eval: " + message + "\n");
  }
}

// "-" named again reads standard input on from its end, as cat does: its
// lines once, and nothing the second time, which is no error.
TEST(RunEval, ReadsStandardInputForEveryDash) {
  const std::vector<double> box = boxCandidates(1);
  ExpectedRun expected("<stdin>");
  expected.addVector(box.data());
  expected.addMalformed("1 2", "expected 22 numbers, found 2");

  // Expecting the messages just once shows that the second dash does not report the malformed line
  // again.
  const Outcome twice = run({"-", "-"}, expected.input());
  EXPECT_EQ(twice.status, exitInputFailed);
  EXPECT_EQ(twice.results, expected.results());
  EXPECT_EQ(twice.messages, expected.messages());

  // Without a malformed line nothing masks the status, so this run shows that reading on from the
  // end counts as success. The option between the dashes also shows that files and options may be
  // mixed.
  ExpectedRun sound("<stdin>");
  sound.addVector(box.data());
  const Outcome thrice = run({"-", "--threads", "2", "-", "-"}, sound.input());
  EXPECT_EQ(thrice.status, exitSuccess);
  EXPECT_EQ(thrice.results, sound.results());
  EXPECT_EQ(thrice.messages, "");
}

}  // namespace
