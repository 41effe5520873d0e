/*
 * Checks the windows command from its arguments to its output, run inside the test process. One
 * small scan of two windows serves two tests: its vectors must equal those of the optimize command
 * on a problem narrowed to the same dates, and a scan resumed after its first window must print
 * the same lines as a whole one. A table of faulty command lines covers the refusals.
 */
#include "tools/launch/windows_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/commands.h"
#include "tools/optimize/optimize_command.h"

namespace {

using varnoke::cli::exitFailed;
using varnoke::cli::exitSuccess;
using varnoke::cli::exitUsage;
using varnoke::cli::test::Outcome;
using varnoke::cli::test::runCommand;

// The list scan below copies this string while it is built, so this definition must stay above it.
const std::string example = std::string(VARNOKE_PROBLEMS_DIR) + "/earth_mars_rendezvous.toml";

// The process id keeps test processes that run side by side out of each other's files.
std::string temporaryName(const std::string& name) {
  return ::testing::TempDir() + "windows_" + std::to_string(::getpid()) + "_" + name;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reading stops at the first word that is no number, so a malformed line shows up as too few
// values.
std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> values;
  for (double value; in >> value;) values.push_back(value);
  return values;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

// Two windows of 2030 (MJD2000 10958 on), a small budget each.
const std::vector<std::string> scan = {"--problem",   example,   "--from",    "2030-01-01", "--to",
                                       "2030-02-20",  "--width", "25",        "--seed",     "5",
                                       "--max-evals", "3000",    "--threads", "2"};

// The span has 50 days, so a width of 25 gives 10958-10983 and 10983-11008. A line holds the two
// bounds, the objective and the 6 values of this problem's vector.
TEST(WindowsCommand, GivesEachWindowWhatOptimizeGivesOnItsNarrowedBox) {
  const Outcome outcome = runCommand(varnoke::launch::runWindows, scan);
  ASSERT_EQ(outcome.status, exitSuccess) << outcome.messages;
  const std::vector<std::string> all = lines(outcome.results);
  ASSERT_EQ(all.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const std::vector<double> line = numbers(all[k]);
    ASSERT_EQ(line.size(), 3u + 6u);
    EXPECT_EQ(line[0], 10958.0 + 25.0 * k);
    EXPECT_EQ(line[1], 10958.0 + 25.0 * (k + 1));
    // The example with its departure bound replaced by the window.
    std::string problem = readAll(example);
    const std::size_t at = problem.find("departure_mjd2000 = ");
    ASSERT_NE(at, std::string::npos);
    // Replaces the line from the key to its end, whatever bound it had. std::to_string writes six
    // decimals, which is exact for these whole days; a fractional bound could be rounded and shift
    // the search box.
    problem.replace(
        at, problem.find('\n', at) - at,
        "departure_mjd2000 = [" + std::to_string(line[0]) + ", " + std::to_string(line[1]) + "]");
    const std::string file = temporaryName("narrowed.toml");
    std::ofstream(file) << problem;
    // One thread here against two in the scan, so the comparison also covers that the number of
    // threads doesn't change the result.
    const Outcome optimized =
        runCommand(varnoke::optimize::runOptimize,
                   {"--problem", file, "--seed", "5", "--max-evals", "3000", "--threads", "1"});
    std::remove(file.c_str());
    ASSERT_EQ(optimized.status, exitSuccess) << optimized.messages;
    const std::vector<double> x = numbers(lines(optimized.results)[0]);
    EXPECT_EQ(std::vector<double>(line.begin() + 3, line.end()), x);
  }
}

TEST(WindowsCommand, ResumesFromItsCheckpointAsIfNeverStopped) {
  const std::string checkpoint = temporaryName("checkpoint.txt");
  std::vector<std::string> arguments = scan;
  arguments.insert(arguments.end(), {"--checkpoint", checkpoint});
  const Outcome whole = runCommand(varnoke::launch::runWindows, arguments);
  ASSERT_EQ(whole.status, exitSuccess) << whole.messages;
  // Stopped after the first window: the checkpoint without the second.
  std::vector<std::string> saved = lines(readAll(checkpoint));
  // Makes sure that the line removed next is that of the second window, index 1.
  ASSERT_EQ(saved.back().rfind("window 1 ", 0), 0u);
  saved.pop_back();
  std::string first;
  for (const std::string& line : saved) first += line + '\n';
  std::ofstream(checkpoint) << first;
  const Outcome resumed = runCommand(varnoke::launch::runWindows, arguments);
  ASSERT_EQ(resumed.status, exitSuccess) << resumed.messages;
  // The first window's line now comes from the file and the second from a new search; equal text
  // means that the checkpoint lost no digit.
  EXPECT_EQ(resumed.results, whole.results);
  // Another seed is another scan: its checkpoint is refused.
  arguments[9] = "6";
  // Index 9 is the value of --seed in scan, so the order of that list matters here.
  const Outcome other = runCommand(varnoke::launch::runWindows, arguments);
  EXPECT_EQ(other.status, exitFailed);
  EXPECT_NE(other.messages.find("the checkpoint of another scan"), std::string::npos);
  // A damaged one too.
  std::ofstream(checkpoint) << first << "window 1 3000 nonsense\n";
  // Back to the seed of the file, so that the scan's identity matches and the refusal comes from
  // the broken line, which follows that of window 0.
  arguments[9] = "5";
  const Outcome damaged = runCommand(varnoke::launch::runWindows, arguments);
  EXPECT_EQ(damaged.status, exitFailed);
  EXPECT_NE(damaged.messages.find("damaged at window line 2"), std::string::npos)
      << damaged.messages;
  std::remove(checkpoint.c_str());
}

TEST(WindowsCommand, RefusesMalformedOptions) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--from", "2030-01-01", "--to", "2031-01-01"}, "--problem FILE is required"},
      {{"--problem", example, "--to", "2031-01-01"}, "--from and --to are required"},
      {{"--problem", example, "--from", "2030-02-30", "--to", "2031-01-01"},
       "--from: \"2030-02-30\" is no epoch"},
      {{"--problem", example, "--from", "2031-01-01", "--to", "2030-01-01"},
       "must end after it starts"},
      {{"--problem", example, "--from", "0", "--to", "1e9", "--width", "1"},
       "more than 100000 windows"},
      {{"--problem", example, "--from", "0", "--to", "10", "--width", "0"},
       "--width needs a positive number of days"},
      {{"--problem", example, "--from", "0", "--to", "10", "--max-evals", "0"},
       "--max-evals needs a whole number from 1"},
      {{"--problem", example, "--from", "0", "--to", "10", "--seed", "-1"},
       "--seed needs a whole number"},
      {{"--problem", example, "--from", "0", "--to", "10", "-o", "chart.jpg"},
       "must end in .png, .svg, .pdf or .html"},
  };
  // Each case has a single fault, so the message can't come from another check. exitUsage and
  // empty results show that the command stopped before any search.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome outcome = runCommand(varnoke::launch::runWindows, c.arguments);
    EXPECT_EQ(outcome.status, exitUsage);
    EXPECT_NE(outcome.messages.find(c.message), std::string::npos) << outcome.messages;
    EXPECT_EQ(outcome.results, "");
  }
}

}  // namespace
