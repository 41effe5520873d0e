/*
 * Runs the porkchop command in-process and checks its exit status, its results and messages, and
 * the files it leaves. A small grid with a single possible transfer pins down the CSV and JSON
 * Lines cell by cell; a 2026 Earth to Mars grid is used for the text summary, the four chart kinds
 * and the switch of ephemeris. A table of malformed command lines checks the refusals. Charts and
 * problem files go to temporary names that the tests remove themselves.
 */
#include "tools/launch/porkchop_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/commands.h"

namespace {

using varnoke::cli::exitSuccess;
using varnoke::cli::exitUsage;
using varnoke::cli::test::Outcome;
using varnoke::cli::test::runCommand;
using varnoke::launch::runPorkchop;

// Leaves the arguments as the command receives them, without the program's or the subcommand's
// name.
Outcome run(const std::vector<std::string>& arguments) {
  return runCommand(runPorkchop, arguments);
}

// A closing newline adds no empty last line, so "a\nb\n" gives two entries and the counts below
// are exact.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

// Keeps empty fields, also the last one: "10,5,-5,,,," has six commas and gives seven fields, four
// of them empty.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> all;
  std::size_t start = 0;
  for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
    all.push_back(line.substr(start, comma - start));
  }
  all.push_back(line.substr(start));
  return all;
}

// The process id keeps test processes running side by side apart. Within one process the same
// extension gives the same name again, so a test has to remove its file before another relies on
// its absence.
std::string temporaryName(const std::string& extension) {
  return ::testing::TempDir() + "porkchop_" + std::to_string(::getpid()) + extension;
}

// True when the file can be opened for reading.
bool exists(const std::string& name) { return std::ifstream(name).good(); }

// Departures and arrivals 10, 15, 20 and 5, 10, 15: only departure 10 has
// an arrival after it.
const std::vector<std::string> smallGrid = {"Earth",    "Mars", "--depart", "10",     "20",
                                            "--arrive", "5",    "15",       "--step", "5"};

TEST(PorkchopCommand, WritesOneCsvLinePerCellWithEmptyFieldsWithoutATransfer) {
  std::vector<std::string> arguments = smallGrid;
  arguments.insert(arguments.end(), {"--format", "csv"});
  const Outcome outcome = run(arguments);
  ASSERT_EQ(outcome.status, exitSuccess) << outcome.messages;
  const std::vector<std::string> all = lines(outcome.results);
  // The header and nine cells: a cell without a transfer still gets its line.
  ASSERT_EQ(all.size(), 1u + 3u * 3u);
  EXPECT_EQ(all[0],
            "departure_mjd2000,arrival_mjd2000,flight_days,c3_km2_s2,departure_vinf_km_s,"
            "arrival_vinf_km_s,total_vinf_km_s");
  EXPECT_EQ(all[1], "10,5,-5,,,,");
  // A flight of zero days counts as no transfer, like a negative one.
  EXPECT_EQ(all[2], "10,10,0,,,,");
  const char* const without[] = {"15,5,-10,,,,", "15,10,-5,,,,",  "15,15,0,,,,",
                                 "20,5,-15,,,,", "20,10,-10,,,,", "20,15,-5,,,,"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(all[4 + k], without[k]);
  // Departure 10, arrival 15: a transfer, its numbers consistent.
  const std::vector<std::string> f = fields(all[3]);
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f[0], "10");
  EXPECT_EQ(f[1], "15");
  EXPECT_EQ(f[2], "5");
  const double c3 = std::stod(f[3]), departure = std::stod(f[4]), arrival = std::stod(f[5]),
               total = std::stod(f[6]);
  // C3 is the square of the departure excess speed; the tolerance is relative, as C3 is large
  // here.
  EXPECT_NEAR(c3, departure * departure, 1e-12 * c3);
  // Exact equality on numbers read back from text: it needs the fields printed with enough digits
  // to restore the doubles, and shorter output would in general break it.
  EXPECT_EQ(total, departure + arrival);
  // Five days from Earth to Mars: hundreds of km/s.
  EXPECT_GT(departure, 100.0);
}

TEST(PorkchopCommand, WritesJsonLinesWithNullWithoutATransfer) {
  std::vector<std::string> arguments = smallGrid;
  arguments.insert(arguments.end(), {"--format", "jsonl", "--motion", "both"});
  const Outcome outcome = run(arguments);
  ASSERT_EQ(outcome.status, exitSuccess) << outcome.messages;
  const std::vector<std::string> all = lines(outcome.results);
  ASSERT_EQ(all.size(), 9u);
  const nlohmann::json none = nlohmann::json::parse(all[0]);
  EXPECT_EQ(none["departure_mjd2000"], 10.0);
  EXPECT_EQ(none["flight_days"], -5.0);
  for (const char* key :
       {"c3_km2_s2", "departure_vinf_km_s", "arrival_vinf_km_s", "total_vinf_km_s", "retrograde"}) {
    EXPECT_TRUE(none[key].is_null()) << key;
  }
  const nlohmann::json some = nlohmann::json::parse(all[2]);
  EXPECT_TRUE(some["c3_km2_s2"].is_number());
  EXPECT_TRUE(some["retrograde"].is_boolean());
}

// Also covers body names in mixed case, calendar dates and --count. The first run gives no
// --format and so gets the text summary.
TEST(PorkchopCommand, PrintsTheLeastCellsAndDrawsEveryChart) {
  std::vector<std::string> arguments = {"earth",      "MARS",     "--depart",   "2026-10-01",
                                        "2026-12-01", "--arrive", "2027-07-01", "2027-11-01",
                                        "--count",    "31"};
  const Outcome summary = run(arguments);
  ASSERT_EQ(summary.status, exitSuccess) << summary.messages;
  EXPECT_NE(summary.results.find("least C3:"), std::string::npos) << summary.results;
  EXPECT_NE(summary.results.find("least arrival v-inf:"), std::string::npos);
  for (const char* extension : {".png", ".svg", ".pdf", ".html"}) {
    SCOPED_TRACE(extension);
    const std::string chart = temporaryName(extension);
    std::vector<std::string> withChart = arguments;
    // Only the C3 levels are given, so each chart draws one set of contours from the option and
    // one derived from the grid.
    withChart.insert(withChart.end(), {"-o", chart, "--c3-levels", "10,12,15", "--format", "csv"});
    const Outcome outcome = run(withChart);
    ASSERT_EQ(outcome.status, exitSuccess) << outcome.messages;
    std::ifstream in(chart, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A floor that catches an empty or barely begun file; what the chart shows is not examined.
    EXPECT_GT(bytes.size(), 1000u);
    std::remove(chart.c_str());
  }
}

// The bodies of a problem file come from its ephemeris: ERFA's theory
// moves the least C3 of the 2026 opportunity a little (both ephemerides
// agree to well within a percent on where the planets are).
TEST(PorkchopCommand, TakesTheBodiesFromTheProblemsEphemeris) {
  const std::string file = temporaryName(".toml");
  std::ifstream example(std::string(VARNOKE_PROBLEMS_DIR) + "/earth_mars_rendezvous.toml");
  std::ostringstream text;
  // Appends the table to a copy of the example. TOML allows a table to be defined only once, so
  // the example itself must not have an [ephemeris] section.
  text << example.rdbuf() << "\n[ephemeris]\nsource = \"erfa-plan94\"\n";
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the command reads it.
  std::ofstream(file) << text.str();
  std::vector<std::string> arguments = {"Earth",      "Mars",     "--depart",   "2026-10-01",
                                        "2026-12-01", "--arrive", "2027-07-01", "2027-11-01",
                                        "--count",    "11",       "--format",   "csv"};
  const Outcome mean = run(arguments);
  arguments.insert(arguments.end(), {"--problem", file});
  const Outcome erfa = run(arguments);
  // Removed before the assertion, which would otherwise return early and leave the file behind.
  std::remove(file.c_str());
  ASSERT_EQ(erfa.status, exitSuccess) << erfa.messages;
  // Guards against a --problem that is read but has no effect on the states.
  EXPECT_NE(erfa.results, mean.results);
  // Takes the fourth column. The header is skipped by the 'c' its name there begins with, and
  // cells without a transfer by their empty field. A table without any number gives infinity,
  // which makes the ratio below 0, infinite or NaN and so fails the check.
  const auto leastC3 = [](const std::string& csv) {
    double least = INFINITY;
    for (const std::string& line : lines(csv)) {
      const std::vector<std::string> f = fields(line);
      if (f.size() == 7 && !f[3].empty() && f[3][0] != 'c')
        least = std::min(least, std::stod(f[3]));
    }
    return least;
  };
  // A ratio, so the 0.03 means three percent whatever the size of C3.
  EXPECT_NEAR(leastC3(erfa.results) / leastC3(mean.results), 1.0, 0.03);
}

// Each malformed command line is a usage error that says what is wrong, and
// nothing is written: no table, no chart.
TEST(PorkchopCommand, RefusesMalformedSpansStepsAndLevels) {
  // The message need only occur somewhere in the output, so some cases give just its beginning. In
  // the case with 1e5, each axis has 100001 epochs, which is within the limit of 1000000, but
  // together they make about 1e10 cells, beyond the 100000000 allowed. The last case gives
  // --depart a single value, and the parser itself objects.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"Earth", "Mars", "--depart", "2026-13-01", "2027-01-01", "--arrive", "0", "1"},
       "--depart: \"2026-13-01\" is no epoch"},
      {{"Earth", "Mars", "--depart", "20", "10", "--arrive", "0", "1"},
       "--depart: the span ends before it starts"},
      {{"Earth", "Mars", "--depart", "0", "10", "--arrive", "nan", "1"},
       "--arrive: \"nan\" is no epoch"},
      {{"Earth", "Mars", "--depart", "0", "10", "--arrive", "0", "1", "--step", "0"},
       "--step needs a positive number of days, not \"0\""},
      {{"Earth", "Mars", "--depart", "0", "10", "--arrive", "0", "1", "--step", "-2"},
       "--step needs a positive"},
      {{"Earth", "Mars", "--depart", "0", "10", "--arrive", "0", "1", "--step", "1x"},
       "--step needs a positive"},
      {{"Earth", "Mars", "--depart", "0", "10", "--arrive", "0", "1", "--step", "1e-300"},
       "--depart: a step of 1e-300 days gives more than 1000000 epochs"},
      {{"Earth", "Mars", "--depart", "0", "10", "--arrive", "0", "1", "--count", "1"},
       "--count needs a whole number from 2 to 1000000, not \"1\""},
      {{"Earth", "Mars", "--depart", "0", "10", "--arrive", "0", "1", "--count", "2.5"},
       "--count needs a whole number"},
      {{"Earth", "Mars", "--depart", "0", "10", "--arrive", "0", "1", "--count", "5", "--step",
        "1"},
       "give one of them"},
      {{"Earth", "Mars", "--depart", "0", "1e5", "--arrive", "0", "1e5", "--step", "1"},
       "cells is beyond the 100000000 taken"},
      {{"Earth", "Mars", "--depart", "0", "10", "--arrive", "0", "1", "--c3-levels", "10,,12"},
       "--c3-levels needs finite numbers separated by commas, not \"\""},
      {{"Earth", "Mars", "--depart", "0", "10", "--arrive", "0", "1", "--vinf-levels", "3,inf"},
       "--vinf-levels needs finite numbers"},
      {{"Earth", "Vulcan", "--depart", "0", "10", "--arrive", "0", "1"}, "unknown body \"Vulcan\""},
      {{"Earth", "--depart", "0", "10", "--arrive", "0", "1"},
       "name the departure and the arrival"},
      {{"Earth", "Mars", "--arrive", "0", "1"}, "--depart FROM TO is required"},
      {{"Earth", "Mars", "--depart", "0"}, "--depart"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string chart = temporaryName(".png");
    std::vector<std::string> arguments = c.arguments;
    // A chart and a format are asked for in every case, so that the checks on missing output below
    // mean something. In the last case the -o also ends the values of --depart.
    arguments.insert(arguments.end(), {"-o", chart, "--format", "csv"});
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, exitUsage);
    EXPECT_NE(outcome.messages.find(c.message), std::string::npos) << outcome.messages;
    EXPECT_EQ(outcome.results, "");
    // Holds only if the chart test, which uses the same name within one process, has removed its
    // .png.
    EXPECT_FALSE(exists(chart));
  }
  // The spans are valid here, so the refusal can come only from the chart's extension.
  const Outcome wrongChart = run(
      {"Earth", "Mars", "--depart", "0", "1", "--arrive", "2", "3", "-o", temporaryName(".jpg")});
  EXPECT_EQ(wrongChart.status, exitUsage);
  EXPECT_NE(wrongChart.messages.find("must end in .png, .svg, .pdf or .html"), std::string::npos);
}

}  // namespace
