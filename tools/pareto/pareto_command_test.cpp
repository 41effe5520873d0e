/*
 * Runs the pareto command in process and checks its exit status, the results stream and the
 * messages stream. The searches are real ones with small evaluation budgets, so the tests check
 * properties of the front (its order, its values when computed again, its independence of threads)
 * rather than stored numbers. The chart test also writes files, into TMPDIR or /tmp.
 */
#include "tools/pareto/pareto_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/commands.h"
#include "varnoke/mission/mission.h"
#include "varnoke/pareto_search/second_objective.h"

namespace {

using varnoke::cli::test::Outcome;
using varnoke::cli::test::runCommand;

Outcome run(const std::vector<std::string>& arguments) {
  return runCommand(varnoke::pareto::runPareto, arguments);
}

// Splits at commas without any quoting, which suffices for rows of plain numbers. An empty last
// cell is dropped: "1,2," gives two cells, not three.
std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  return cells;
}

TEST(ParetoCommand, PrintsTheCsvFormSortedBySecondObjectiveThatReevaluatesBitForBit) {
  const Outcome out =
      run({"--max-evals", "20000", "--seed", "5", "--threads", "2", "--format", "csv"});
  ASSERT_EQ(out.status, 0) << out.messages;
  std::istringstream lines(out.results);
  std::string header;
  std::getline(lines, header);
  // The mission has 22 decision variables, x0 to x21, so each row below must have 2 + 22 = 24
  // cells.
  std::string expected = "objective,second";
  for (int i = 0; i < 22; ++i) expected += ",x" + std::to_string(i);
  EXPECT_EQ(header, expected);
  EXPECT_NE(out.messages.find("hypervolume"), std::string::npos);
  std::string line;
  // Start values that let the first row pass both order checks. After it the second objective must
  // strictly rise while the objective strictly falls: (8.0, 3000) followed by (8.5, 3100) would
  // fail, since the later point is worse in both.
  double lastSecond = -1.0;
  double lastObjective = 1e300;
  int rows = 0;
  while (std::getline(lines, line)) {
    const std::vector<std::string> cells = splitCsv(line);
    ASSERT_EQ(cells.size(), 24u) << line;
    std::vector<double> x;
    for (std::size_t i = 2; i < cells.size(); ++i)
      x.push_back(std::strtod(cells[i].c_str(), nullptr));
    const double objective = std::strtod(cells[0].c_str(), nullptr);
    const double second = std::strtod(cells[1].c_str(), nullptr);
    // Exact equality is meant: the text must carry enough digits for strtod to restore each
    // double, so that evaluating x again gives the printed values. No --second is passed, so the
    // default, flightTime, is what the second column must hold.
    EXPECT_EQ(varnoke::missionObjective(x), objective);
    EXPECT_EQ(varnoke::secondObjective(varnoke::SecondObjective::flightTime,
                                       varnoke::missionProblem(), x),
              second);
    EXPECT_GT(second, lastSecond);
    EXPECT_LT(objective, lastObjective);
    lastSecond = second;
    lastObjective = objective;
    ++rows;
  }
  // With a single row the order checks above would compare only against the start values.
  EXPECT_GT(rows, 1);
}

// The outputs are cut at the last "{"hypervolume"" before they are compared; everything ahead of
// it must agree as text, digit for digit.
TEST(ParetoCommand, GivesTheSameFrontOnAnyThreadCount) {
  const Outcome one = run(
      {"--max-evals", "15000", "--threads", "1", "--format", "json", "--second", "launch-speed"});
  const Outcome three = run(
      {"--max-evals", "15000", "--threads", "3", "--format", "json", "--second", "launch-speed"});
  ASSERT_EQ(one.status, 0) << one.messages;
  // All but the summary line, which has the seconds.
  EXPECT_EQ(one.results.substr(0, one.results.rfind("{\"hypervolume\"")),
            three.results.substr(0, three.results.rfind("{\"hypervolume\"")));
  EXPECT_NE(one.results.find("\"second\":\"launch-speed\""), std::string::npos);
}

TEST(ParetoCommand, StatesTheHypervolumeAgainstTheReferenceGiven) {
  // The pair is read as objective, then second objective, so 1000 must come back in km/s and 9000
  // in days.
  const Outcome out = run({"--max-evals", "5000", "--reference", "1000,9000"});
  ASSERT_EQ(out.status, 0) << out.messages;
  EXPECT_NE(out.results.find("# objective (km/s), flight-time (days), decision vector\n"),
            std::string::npos);
  EXPECT_NE(out.results.find("against (1000 km/s, 9000 days)"), std::string::npos) << out.results;
  EXPECT_NE(out.results.find("5000 evaluations"), std::string::npos);
}

TEST(ParetoCommand, RejectsMalformedOptions) {
  // One bad value per option: unknown words, numbers below the least allowed, one number where a
  // pair is needed, a NaN, and a chart extension that is not drawn.
  const std::vector<std::vector<std::string>> cases = {
      {"--second", "flight"},    {"--points", "1"},    {"--reference", "1"},
      {"--reference", "1,nan"},  {"--max-evals", "0"}, {"--format", "xml"},
      {"--chart", "front.jpeg"}, {"--threads", "0"},   {"--unknown"},
  };
  for (const auto& arguments : cases) {
    const Outcome out = run(arguments);
    // Status 2 is the usage error; arguments[0] in the failure text tells which case broke.
    EXPECT_EQ(out.status, 2) << arguments[0];
    EXPECT_NE(out.messages.find("varnoke pareto"), std::string::npos) << out.messages;
  }
}

TEST(ParetoCommand, DrawsEveryChartKind) {
  const char* dir = std::getenv("TMPDIR");
  // The process id keeps test processes that run at the same time from writing the same file.
  const std::string base =
      std::string(dir ? dir : "/tmp") + "/varnoke_pareto_test_" + std::to_string(getpid());
  // The first bytes of each kind of file.
  const std::vector<std::pair<std::string, std::string>> kinds = {
      {".png", "\x89PNG"}, {".svg", "<?xml"}, {".pdf", "%PDF"}, {".html", "<!DOCTYPE html>"}};
  for (const auto& [extension, start] : kinds) {
    const std::string path = base + extension;
    const Outcome out = run({"--max-evals", "3000", "--chart", path});
    ASSERT_EQ(out.status, 0) << out.messages;
    std::ifstream in(path, std::ios::binary);
    // The buffer is as long as the expected start and filled with zero bytes, so a missing or
    // shorter file cannot compare equal.
    std::string head(start.size(), '\0');
    in.read(&head[0], static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, start) << extension;
    if (extension == ".html") {
      std::stringstream page;
      // The stream stands just after the head already read, so page receives the rest of the file.
      page << in.rdbuf();
      EXPECT_NE(page.str().find("\"report\":"), std::string::npos);
    }
    std::remove(path.c_str());
  }
}

}  // namespace
