/*
 * Checks the optimize command from its arguments to its exit status, and the two functions that
 * format its status line. Most tests call runOptimize through run, which hands back status,
 * results and messages as an Outcome; parse and printedObjective then turn the printed lines into
 * numbers to compare. The searches are real but kept short by a small budget, an easy target or a
 * time limit. Tests that create files take their paths from temporaryPath and remove the files at
 * their end.
 */
#include "tools/optimize/optimize_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/commands.h"
#include "tools/cli/subcommand.h"
#include "tools/optimize/report.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"

namespace {

using varnoke::missionVectorSize;
using varnoke::cli::test::Outcome;
using varnoke::cli::test::runCommand;
using varnoke::optimize::runOptimize;

Outcome run(const std::vector<std::string>& arguments) {
  return runCommand(runOptimize, arguments);
}

// A file that cannot be opened gives an empty string, not an error, so a missing output shows up
// as a failed comparison in the caller.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Named after this process too, so that test runs of several build trees
// at once do not write each other's files.
std::string temporaryPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/varnoke_optimize_test_" + std::to_string(getpid()) +
         "_" + name;
}

// The two output lines: the vector and the comment after it.
struct Printed {
  std::vector<double> vector;
  std::string comment;
};

// Reading numbers stops at the first word that is not one, so a first line that is a comment gives
// an empty vector.
Printed parse(const std::string& results) {
  Printed printed;
  std::istringstream lines(results);
  std::string first;
  std::getline(lines, first);
  std::getline(lines, printed.comment);
  std::istringstream numbers(first);
  double value = 0.0;
  while (numbers >> value) printed.vector.push_back(value);
  return printed;
}

// The objective from "# objective X km/s ...", read back as a double.
double printedObjective(const std::string& comment) {
  // rfind with position 0 can match only at the start, so it serves as a starts-with test: 0 for a
  // match, npos otherwise. Other tests here use it the same way.
  const std::string prefix = "# objective ";
  EXPECT_EQ(comment.rfind(prefix, 0), 0u) << comment;
  // strtod stops at the space before the unit, so the same code reads km/s and years.
  return std::strtod(comment.c_str() + prefix.size(), nullptr);
}

TEST(OptimizeCommand, PrintsTheBestVectorAndItsReevaluatedObjective) {
  const Outcome outcome = run({"--seed", "3", "--max-evals", "20000"});
  ASSERT_EQ(outcome.status, varnoke::cli::exitSuccess) << outcome.messages;
  EXPECT_EQ(outcome.messages, "");  // no status line when not on a terminal
  const Printed printed = parse(outcome.results);
  // An ASSERT, since the loop below indexes the vector up to missionVectorSize.
  ASSERT_EQ(printed.vector.size(), static_cast<std::size_t>(missionVectorSize));
  for (int i = 0; i < missionVectorSize; ++i) {
    EXPECT_GE(printed.vector[i], varnoke::missionBoxLower[i]);
    EXPECT_LE(printed.vector[i], varnoke::missionBoxUpper[i]);
  }
  const double objective =
      varnoke::missionObjective({printed.vector.data(), printed.vector.size()});
  // Compared exactly, without a tolerance: this holds only while both the vector and the objective
  // are printed with enough digits to read back as the same doubles.
  EXPECT_EQ(printedObjective(printed.comment), objective);
  EXPECT_NE(printed.comment.find("20000 evaluations"), std::string::npos) << printed.comment;
  EXPECT_NE(printed.comment.find("stopped: budget"), std::string::npos) << printed.comment;
}

TEST(OptimizeCommand, GivesTheSameResultOnOneAndOnSeveralThreads) {
  const Printed one = parse(run({"--seed", "7", "--max-evals", "30000", "--threads", "1"}).results);
  const Printed three =
      parse(run({"--seed", "7", "--max-evals", "30000", "--threads", "3"}).results);
  // Without this check two empty vectors would count as equal and the test would pass on no
  // output.
  ASSERT_EQ(one.vector.size(), static_cast<std::size_t>(missionVectorSize));
  EXPECT_EQ(one.vector, three.vector);
  EXPECT_EQ(printedObjective(one.comment), printedObjective(three.comment));
}

TEST(OptimizeCommand, StopsAtTheTargetAndAtTheTimeLimit) {
  const Outcome target = run({"--target", "1000", "--max-evals", "10000000"});
  EXPECT_EQ(target.status, varnoke::cli::exitSuccess);
  EXPECT_NE(target.results.find("stopped: target"), std::string::npos) << target.results;
  // The budget must not end the run first: 1000000000 evaluations in 0.3 s would take more than 3
  // billion a second.
  const Outcome time = run({"--time", "0.3", "--max-evals", "1000000000"});
  EXPECT_EQ(time.status, varnoke::cli::exitSuccess);
  EXPECT_NE(time.results.find("stopped: time"), std::string::npos) << time.results;
}

TEST(OptimizeCommand, WritesTheOutputFileAndTheLog) {
  const std::string output = temporaryPath("output.txt");
  const std::string log = temporaryPath("log.txt");
  {
    // An older file stands in the way so that the comparison with the results also proves that it
    // is replaced, not appended to. The inner scope closes it before the run starts.
    std::ofstream old(output);
    old << "an older result\n";
  }
  const Outcome outcome =
      run({"--seed", "2", "--max-evals", "40000", "--output", output, "--log", log});
  ASSERT_EQ(outcome.status, varnoke::cli::exitSuccess) << outcome.messages;
  EXPECT_EQ(readFile(output), outcome.results);

  // One line per improvement: evaluations rising, best falling, the last
  // one the printed objective.
  std::istringstream lines(readFile(log));
  std::string line;
  std::getline(lines, line);
  // The log opens with a comment line, taken off here so that the loop below meets only numbers.
  // For an empty log line[0] is the null character, and the check fails.
  EXPECT_EQ(line[0], '#');
  unsigned long long evaluations = 0, previousEvaluations = 0;
  // The starting values let the first entry pass: its count need only be above 0 and its objective
  // below 1e300.
  double seconds = 0.0, best = 0.0, previousBest = 1e300;
  int count = 0;
  // At the end of the log the failed read leaves best untouched, so after the loop it still holds
  // the last entry's value, which is compared with the printed objective.
  while (lines >> evaluations >> seconds >> best) {
    EXPECT_GT(evaluations, previousEvaluations);
    EXPECT_LT(best, previousBest);
    EXPECT_LE(evaluations, 40000u);
    previousEvaluations = evaluations;
    previousBest = best;
    ++count;
  }
  // With a single entry, rising and falling would never have been compared between two lines.
  EXPECT_GT(count, 1);
  EXPECT_EQ(best, printedObjective(parse(outcome.results).comment));
  std::remove(output.c_str());
  std::remove(log.c_str());
}

// Before any work: an output that cannot be written ends the command at
// once, with nothing printed, however large the budget.
TEST(OptimizeCommand, ChecksEveryOutputBeforeTheSearch) {
  const std::string missing = temporaryPath("no_such_folder/result.txt");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--output", missing}, "cannot write " + missing + ": "},
      {{"--output", "/"}, "cannot write /: "},
      {{"--log", missing}, "cannot write the log " + missing},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(arguments[1]);
    // A budget that cannot be used up: at a million evaluations a second, 1e15 would take over 30
    // years. The test therefore ends only if the outputs are checked before the search.
    std::vector<std::string> commandLine = {"--max-evals", "1e15"};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    const Outcome outcome = run(commandLine);
    EXPECT_EQ(outcome.status, varnoke::cli::exitFailed);
    EXPECT_EQ(outcome.messages.rfind("varnoke optimize: " + message, 0), 0u) << outcome.messages;
    EXPECT_EQ(outcome.results, "");
  }
}

TEST(OptimizeCommand, ReportsAnOutputOrLogItCannotWrite) {
  const std::string missing = temporaryPath("no_such_folder/result.txt");
  const Outcome output = run({"--max-evals", "1000", "--output", missing});
  EXPECT_EQ(output.status, varnoke::cli::exitFailed);
  EXPECT_NE(output.messages.find("cannot write " + missing), std::string::npos);
  const Outcome log = run({"--max-evals", "1000", "--log", missing});
  EXPECT_EQ(log.status, varnoke::cli::exitFailed);
  EXPECT_NE(log.messages.find("cannot write the log"), std::string::npos);
}

// A custom body of a semi-major axis of 1e-300 AU loads (with a warning)
// but its orbit overflows: no objective is finite anywhere in the box. The
// run ends with status 1 and says so, and --output holds the same words.
TEST(OptimizeCommand, FailsWhenNoObjectiveIsFinite) {
  const std::string problem = temporaryPath("nan_problem.toml");
  const std::string output = temporaryPath("nan_result.txt");
  // The stream is a temporary, destroyed at the end of the statement, so the file is complete and
  // closed before the run reads it.
  std::ofstream(problem) << "objective = \"rendezvous\"\nsequence = [\"Earth\", \"Rock\"]\n"
                            "[custom_body]\nname = \"Rock\"\nsemi_major_axis_au = 1e-300\n"
                            "eccentricity = 0.1\ninclination_deg = 1\nascending_node_deg = 2\n"
                            "argument_of_pericentre_deg = 3\nmean_anomaly_deg = 4\n"
                            "epoch_mjd = 60000\n[bounds]\ndeparture_mjd2000 = [7000, 8000]\n"
                            "launch_speed_km_s = [0, 4]\nleg_days = [100, 400]\n"
                            "manoeuvre_fraction = [0.1, 0.9]\n";
  const Outcome outcome =
      run({"--problem", problem, "--max-evals", "2000", "--threads", "2", "--output", output});
  EXPECT_EQ(outcome.status, varnoke::cli::exitFailed);
  // The first line takes the place of the vector, and the budget is still spent in full. The unit
  // stays km/s, as the objective is a rendezvous and not time-to-distance.
  EXPECT_EQ(outcome.results.rfind("# no vector of finite objective\n# objective nan km/s "
                                  "(re-evaluated); 2000 evaluations;",
                                  0),
            0u)
      << outcome.results;
  EXPECT_EQ(readFile(output), outcome.results);
  EXPECT_NE(outcome.messages.find("varnoke optimize: no finite objective in 2000 evaluations"),
            std::string::npos)
      << outcome.messages;
  std::remove(problem.c_str());
  std::remove(output.c_str());
}

TEST(OptimizeCommand, RejectsAMalformedCommandLine) {
  // Values below the allowed range, words in place of numbers, an unknown option and a stray word;
  // each must end before anything is printed to the results.
  const std::vector<std::vector<std::string>> cases = {
      {"--max-evals", "0"}, {"--max-evals", "many"}, {"--threads", "0"},
      {"--time", "-1"},     {"--time", "0"},         {"--target", "low"},
      {"--seed", "-3"},     {"--unknown"},           {"extra"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, varnoke::cli::exitUsage) << arguments[0];
    EXPECT_EQ(outcome.messages.rfind("varnoke optimize: ", 0), 0u) << outcome.messages;
    EXPECT_EQ(outcome.results, "");
  }
  EXPECT_EQ(
      run({"--seed", "-1"})
          .messages.rfind("varnoke optimize: --seed needs a whole number >= 0, not \"-1\"\n", 0),
      0u);
}

// Counts as users write them: 2e3 is 2000 evaluations, the same run.
TEST(OptimizeCommand, TakesCountsInExponentForm) {
  const Outcome plain = run({"--seed", "7", "--max-evals", "2000", "--threads", "2"});
  // 7e0, 2e3 and 2e0 stand for 7, 2000 and 2. Equal vectors show that seed and budget were read
  // alike; the thread count does not change the result, so for it only the exit status speaks.
  const Outcome exponent = run({"--seed", "7e0", "--max-evals", "2e3", "--threads", "2e0"});
  EXPECT_EQ(exponent.status, varnoke::cli::exitSuccess) << exponent.messages;
  EXPECT_EQ(parse(exponent.results).vector, parse(plain.results).vector);
  // The exponent form is no way round the rule: 2.5e0 is 2.5, not a whole number, and the message
  // quotes it as typed.
  const Outcome fraction = run({"--max-evals", "2.5e0"});
  EXPECT_EQ(fraction.messages,
            "varnoke optimize: --max-evals needs a whole number of evaluations, at least 1, not "
            "\"2.5e0\"\nrun 'varnoke optimize --help' for its options\n");
}

// 2 M evaluations in 2 s are 1000k/s; 8 M of the 10 M are left.
TEST(StatusLine, ShowsTheRateTheThreadsAndTheBudgetLeft) {
  using varnoke::optimize::statusLine;
  EXPECT_EQ(statusLine(true, 1.5, 2000000, 2.0, 4, 10000000),
            "best 1.500000 km/s  evaluations 2.00M  1000k/s  2.0 s  4 threads  left 8.00M");
  // Without a best the value passed, 0.0, is not shown but nan; zero seconds give a rate of 0k/s
  // instead of a division by zero, and one thread is written in the singular.
  EXPECT_EQ(statusLine(false, 0.0, 0, 0.0, 1, 1000000, "years"),
            "best nan years  evaluations 0.00M  0k/s  0.0 s  1 thread  left 1.00M");
}

// Fields are dropped from the end until the line fits in one row short of
// the terminal's width; a line too long for its first field is cut.
TEST(FittedStatus, FitsTheTerminalWidth) {
  const std::string line = "best 1.350020 km/s  evaluations 14.30M  1001k/s  14.3 s  left 35.70M";
  // One column stays free. The line has 68 characters, so 69 columns hold it whole, while 68 leave
  // room for 67 and the last field goes, down to 55. At 12 columns even the first field, 18 long,
  // is cut to 11. At 0 columns the result must be empty too, where an unsigned columns - 1 would
  // wrap round to a huge width.
  const std::pair<std::size_t, std::string> cases[] = {
      {200, line},
      {line.size() + 1, line},
      {line.size(), "best 1.350020 km/s  evaluations 14.30M  1001k/s  14.3 s"},
      {40, "best 1.350020 km/s  evaluations 14.30M"},
      {20, "best 1.350020 km/s"},
      {12, "best 1.3500"},
      {1, ""},
      {0, ""},
  };
  for (const auto& [columns, expected] : cases) {
    SCOPED_TRACE(columns);
    EXPECT_EQ(varnoke::optimize::fittedStatus(line, columns), expected);
  }
}

// Only the start is compared, so the test holds in builds with and without MPI.
TEST(OptimizeCommand, PrintsItsHelp) {
  const Outcome outcome = run({"--help"});
  EXPECT_EQ(outcome.status, varnoke::cli::exitSuccess);
  // Built with MPI, the island options follow.
  EXPECT_EQ(outcome.results.rfind(varnoke::optimize::optimizeUsage, 0), 0u) << outcome.results;
}

}  // namespace
