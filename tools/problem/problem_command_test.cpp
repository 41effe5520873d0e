/*
 * Runs the problem subcommand in-process through runCommand and checks its exit status, its
 * results and its messages. The inputs are problem files from a folder set by the build, a file
 * name that does not exist, and a file that ProblemFile writes for one test and deletes
 * afterwards. Layout checks look for exact column spacing, so they change together with the format
 * strings of the command.
 */
#include "tools/problem/problem_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "testsupport/commands.h"

namespace {

using varnoke::cli::test::Outcome;
using varnoke::cli::test::runCommand;

// VARNOKE_PROBLEMS_DIR is a macro that has to be defined outside this source, as a string without
// a trailing slash, since the tests append "/name.toml".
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
  // The row's position is kept so that the unit is looked for in this row alone: it must start
  // before the next line end. A unit that is not found gives npos, the largest value, and fails
  // the comparison too.
  const std::size_t final = out.find("   14  final flyby radius factor, Jupiter ");
  ASSERT_NE(final, std::string::npos);
  EXPECT_LT(out.find("radii of Jupiter", final), out.find('\n', final));
  // 2033-01-01 is day 12054 of MJD2000: 33 years of 365 days and 9 leap days.
  EXPECT_NE(out.find("MJD2000 days                   12054               13148\n"),
            std::string::npos)
      << out;
}

// The "custom body" line appears only if the sequence holds a custom body, so this also covers
// that part of the description.
TEST(RunProblem, WithoutAFileTheMission) {
  const Outcome outcome = runCommand(varnoke::problem::runProblem, {});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.results.find("decision vector: 22 entries\n"), std::string::npos);
  EXPECT_NE(outcome.results.find("custom body"), std::string::npos);
}

// The results stay empty because loading fails before anything is described. rfind with position 0
// tests for a prefix. The two file names at the end are one more than the command takes, which is
// a usage error found before either is opened.
TEST(RunProblem, AMalformedFileFailsWithItsFaults) {
  const Outcome outcome =
      runCommand(varnoke::problem::runProblem, {problems + "/no such problem.toml"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.results, "");
  EXPECT_EQ(outcome.messages.rfind("varnoke problem: the problem file is not usable:\n", 0), 0u);
  EXPECT_EQ(runCommand(varnoke::problem::runProblem, {"a.toml", "b.toml"}).status, 2);
}

// A problem file of this process's own in TMPDIR, removed at the end.
class ProblemFile {
 public:
  // The process id keeps test processes running side by side apart, but two objects alive in one
  // process would share a path. The temporary ofstream closes at the end of its statement, so the
  // text is on disk before the command reads it.
  explicit ProblemFile(const std::string& text) {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir ? dir : "/tmp") + "/varnoke_problem_test_" + std::to_string(getpid()) +
            ".toml";
    std::ofstream(path_) << text;
  }
  ~ProblemFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Names with ESC [2J (clear the screen) and ESC ]0; ... BEL (set the
// title) are shown escaped; a launch speed in m/s loads with a warning.
TEST(RunProblem, NamesReachTheTerminalEscapedAndUnitsAreWarnedOf) {
  const ProblemFile file(
      "name = \"Clear\\u001b[2J\"\n"
      "objective = \"rendezvous\"\nsequence = [\"Earth\", \"Ro\\u001b]0;t\\u0007\"]\n"
      "[custom_body]\nname = \"Ro\\u001b]0;t\\u0007\"\nsemi_major_axis_au = 1.5\n"
      "eccentricity = 0.1\ninclination_deg = 1\nascending_node_deg = 2\n"
      "argument_of_pericentre_deg = 3\nmean_anomaly_deg = 4\nepoch_mjd = 60000\n"
      "[bounds]\ndeparture_mjd2000 = [7000, 8000]\nlaunch_speed_km_s = [2000, 5000]\n"
      "leg_days = [100, 400]\nmanoeuvre_fraction = [0.1, 0.9]\n");
  const Outcome outcome = runCommand(varnoke::problem::runProblem, {file.path()});
  EXPECT_EQ(outcome.status, 0) << outcome.messages;
  EXPECT_NE(outcome.results.find("name        Clear\\x1b[2J\n"), std::string::npos)
      << outcome.results;
  EXPECT_NE(outcome.results.find("sequence    Earth, Ro\\x1b]0;t\\x07\n"), std::string::npos);
  // No raw ESC may be left anywhere in the output, whichever line a name is printed on.
  EXPECT_EQ(outcome.results.find('\x1b'), std::string::npos);
  EXPECT_EQ(outcome.messages, "varnoke problem: warning: " + file.path() +
                                  ":15: bounds.launch_speed_km_s: 2000 km/s is beyond any "
                                  "launch: the unit is km/s (2000 m/s is 2 km/s)\n");
}

}  // namespace
