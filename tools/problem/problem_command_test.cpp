/*
 * Runs the problem subcommand in-process and checks its exit status, results and messages for a
 * file that loads, for no file, and for input that fails. Expected texts include the column
 * padding, so a change of the table's widths has to be made here too.
 */
#include "tools/problem/problem_command.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/cli/command_test_support.h"

namespace {

using varnoke::cli::test::Outcome;
using varnoke::cli::test::runCommand;

// The build defines this macro as a string literal, the folder of the sample problem files.
const std::string problems = VARNOKE_PROBLEMS_DIR;

// The layout of a time-to-distance problem of four bodies: 16 entries, the
// last two the final flyby's, each with its unit and bounds.
TEST(RunProblem, PrintsTheProblemAndItsLayout) {
  const Outcome outcome =
      runCommand(varnoke::problem::runProblem, {problems + "/time_to_25_au.toml"});
  EXPECT_EQ(outcome.status, 0) << outcome.messages;
  EXPECT_EQ(outcome.messages, "");
  const std::string& out = outcome.results;
  EXPECT_NE(out.find("name        Earth-Venus-Earth-Jupiter, time to 25 AU\n"), std::string::npos);
  EXPECT_NE(out.find("sequence    Earth, Venus, Earth, Jupiter\n"), std::string::npos);
  EXPECT_NE(out.find("decision vector: 16 entries\n"), std::string::npos);
  EXPECT_NE(out.find("    6  leg 3 duration, Earth to Jupiter"), std::string::npos);
  const std::size_t final = out.find("   14  final flyby radius factor, Jupiter ");
  ASSERT_NE(final, std::string::npos);
  // The unit must come before the row's line end. If it is missing, find returns npos, the largest
  // value, and the check fails as well.
  EXPECT_LT(out.find("radii of Jupiter", final), out.find('\n', final));
  // 2033-01-01 is day 12054 of MJD2000: 33 years of 365 days and 9 leap days.
  EXPECT_NE(out.find("MJD2000 days                   12054               13148\n"),
            std::string::npos)
      << out;
}

TEST(RunProblem, WithoutAFileTheMission) {
  const Outcome outcome = runCommand(varnoke::problem::runProblem, {});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.results.find("decision vector: 22 entries\n"), std::string::npos);
  EXPECT_NE(outcome.results.find("custom body"), std::string::npos);
}

TEST(RunProblem, AMalformedFileFailsWithItsFaults) {
  const Outcome outcome =
      runCommand(varnoke::problem::runProblem, {problems + "/no such problem.toml"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.results, "");
  // With position 0, rfind can match only at the start, so this is a test of the prefix.
  EXPECT_EQ(outcome.messages.rfind("varnoke problem: the problem file is not usable:\n", 0), 0u);
  // A second positional argument is a usage error, found before a file is loaded: status 2, not 1.
  EXPECT_EQ(runCommand(varnoke::problem::runProblem, {"a.toml", "b.toml"}).status, 2);
}

}  // namespace
