/*
 * Runs the report subcommand in-process with decision vectors as standard input and checks status,
 * results and messages. The vectors are doubles printed by line() with enough digits to read back
 * unchanged, which lets the JSON objective be compared bit for bit with a direct evaluation. Other
 * tests cover the names from a problem file, the CSV rows, failing vectors between good ones, the
 * output file and the usage errors. ScratchFile clears its path before and after use, so a file
 * found there was made by the test.
 */
#include "tools/report/report_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/bits.h"
#include "testsupport/commands.h"
#include "testsupport/eval_vectors.h"
#include "varnoke/mission/mission.h"

namespace {

using varnoke::cli::exitFailed;
using varnoke::cli::exitSuccess;
using varnoke::cli::exitUsage;
using varnoke::cli::test::Outcome;
using varnoke::cli::test::runCommand;
using varnoke::cli::test::TemporaryFile;
using varnoke::report::reportUsage;
using varnoke::report::runReport;

Outcome run(const std::vector<std::string>& arguments, const std::string& input) {
  return runCommand(runReport, arguments, input);
}

std::string line(const std::vector<double>& x) {
  std::string text;
  char number[32];
  for (double value : x) {
    std::snprintf(number, sizeof number, "%.17g ", value);
    text += number;
  }
  return text + '\n';
}

// getline drops the line ends, and a final line end adds no empty entry, so the size is the number
// of lines written. A blank line in between does count.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The candidates lie one after another in a flat array, 22 numbers each: first is 0 to 21, second
// is 22 to 43. The three constants must stay in this order, because within one source file they
// are initialised from top to bottom.
const std::vector<double> box = varnoke::eval::test::boxCandidates(3);
const std::vector<double> first(box.begin(), box.begin() + 22);
const std::vector<double> second(box.begin() + 22, box.begin() + 44);

// Bit equality holds only if the number survives the input text, the evaluation and the JSON
// output without any rounding. The comment line in front of the vectors must be skipped without a
// message.
TEST(RunReport, JsonLinesCarryTheObjectiveBitForBit) {
  const Outcome outcome = run({"--format", "json"}, "# two vectors\n" + line(first) + line(second));
  EXPECT_EQ(outcome.status, exitSuccess);
  EXPECT_EQ(outcome.messages, "");
  const std::vector<std::string> lines = linesOf(outcome.results);
  ASSERT_EQ(lines.size(), 2u);
  for (std::size_t j = 0; j < 2; ++j) {
    const nlohmann::json document = nlohmann::json::parse(lines[j]);
    // The same 22 doubles that line() printed: for j = 1 the view starts at element 22, where
    // second begins.
    const double expected = varnoke::missionObjective({box.data() + 22 * j, 22});
    EXPECT_EQ(varnoke::testsupport::bitsOf(document["objective"].get<double>()),
              varnoke::testsupport::bitsOf(expected));
  }
}

// A problem file's name and objective word reach every form as the file
// spells them.
TEST(RunReport, NamesTheProblemAndItsObjectiveAsTheFileDoes) {
  const TemporaryFile file("report_problem.toml", R"(
name = "Mars capture, launch counted"
objective = "orbit-insertion+launch"
sequence = ["Earth", "Mars"]
[orbit_insertion]
pericentre_radius_km = 4000.0
eccentricity = 0.5
[bounds]
departure_mjd2000 = [2028-06-01, 2029-06-01]
launch_speed_km_s = [0.0, 6.0]
launch_u = [0.0, 1.0]
launch_v = [0.0, 1.0]
leg_days = [[120.0, 600.0]]
manoeuvre_fraction = [0.01, 0.99]
)");
  // Six entries for a single leg: departure, launch speed, launch u and v, leg days and manoeuvre
  // fraction. Each lies inside the bounds above; 2028-06-01 is day 10379 of MJD2000, so 10400 is
  // 2028-06-22.
  const std::string vector = "10400 3 0.5 0.5 250 0.5\n";
  const Outcome json = run({"--problem", file.path, "--format", "json"}, vector);
  ASSERT_EQ(json.status, exitSuccess) << json.messages;
  const nlohmann::json document = nlohmann::json::parse(json.results);
  EXPECT_EQ(document["problem"], "Mars capture, launch counted");
  EXPECT_EQ(document["objective_kind"], "orbit-insertion+launch");

  // Without --format the report is text. Only its beginning is compared, since the digits of the
  // objective follow.
  const Outcome text = run({"--problem", file.path}, vector);
  ASSERT_EQ(text.status, exitSuccess) << text.messages;
  EXPECT_EQ(text.results.rfind("<stdin> line 1: Mars capture, launch counted\n"
                               "orbit-insertion+launch, objective ",
                               0),
            0u)
      << text.results;

  // The mission under the name of its problem file.
  const Outcome mission = run({"--format", "json"}, line(first));
  ASSERT_EQ(mission.status, exitSuccess) << mission.messages;
  EXPECT_EQ(nlohmann::json::parse(mission.results)["problem"],
            "Earth-Earth-Mars-Earth-Earth to a small body, rendezvous");
}

TEST(RunReport, CsvHasOneHeaderForAllVectors) {
  const Outcome outcome = run({"--format=csv", "-"}, line(first) + "\n" + line(second));
  EXPECT_EQ(outcome.status, exitSuccess);
  const std::vector<std::string> lines = linesOf(outcome.results);
  // One header and 11 event rows per vector make 23 lines. The second vector's launch is therefore
  // at index 1 + 11 = 12.
  ASSERT_EQ(lines.size(), 1u + 2u * 11u);
  EXPECT_EQ(lines[0].rfind("source,line,event,body,epoch_mjd2000,epoch_calendar,", 0), 0u);
  EXPECT_EQ(lines[1].rfind("<stdin>,1,launch,Earth,", 0), 0u);
  EXPECT_EQ(lines[12].rfind("<stdin>,3,launch,Earth,", 0), 0u);
}

TEST(RunReport, ReportsTheOtherVectorsPastAFailingOne) {
  const std::string input =
      line(first) + "1 2 3\n" + line(varnoke::eval::test::noArcTimeCandidate()) + line(second);
  const Outcome outcome = run({"--format", "json"}, input);
  EXPECT_EQ(outcome.status, exitFailed);
  EXPECT_EQ(linesOf(outcome.results).size(), 2u);
  EXPECT_NE(outcome.messages.find("<stdin>:2: expected 22 numbers, found 3\n"), std::string::npos)
      << outcome.messages;
  EXPECT_NE(outcome.messages.find("<stdin>:3: the objective is nan"), std::string::npos)
      << outcome.messages;
}

// A file of this test's own in the current folder, removed at the end.
struct ScratchFile {
  std::string path;
  // Removes what an earlier, interrupted run may have left behind; otherwise exists() could be
  // true without the command having written anything.
  explicit ScratchFile(std::string name) : path(std::move(name)) { std::remove(path.c_str()); }
  ~ScratchFile() { std::remove(path.c_str()); }
  bool exists() const { return access(path.c_str(), F_OK) == 0; }
  // A file that cannot be opened reads as an empty string, so a comparison with real output fails
  // instead of throwing.
  std::string text() const {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST(RunReport, WritesTheOutputFileWholeOrNotAtAll) {
  const ScratchFile file("report_command_test_output.json");
  const Outcome written = run({"--format", "json", "-o", file.path}, line(first));
  EXPECT_EQ(written.status, exitSuccess);
  EXPECT_EQ(written.results, "");
  // The file must hold exactly what the same command prints to standard output.
  EXPECT_EQ(file.text(), run({"--format", "json"}, line(first)).results);

  const ScratchFile failed("report_command_test_failed.json");
  // The first vector is good and its report is made before the malformed line is reached, so this
  // shows that a partial result does not end up under the requested name.
  const Outcome failing = run({"--format", "json", "-o", failed.path}, line(first) + "x\n");
  EXPECT_EQ(failing.status, exitFailed);
  EXPECT_FALSE(failed.exists());
  EXPECT_NE(failing.messages.find("report_command_test_failed.json not written"),
            std::string::npos);

  // The folder does not exist, so opening the file fails before a vector is read. The message ends
  // with the system's own reason.
  const Outcome unwritable = run({"-o", "no/such/folder/report.txt"}, line(first));
  EXPECT_EQ(unwritable.status, exitFailed);
  EXPECT_EQ(unwritable.messages,
            "varnoke report: cannot write no/such/folder/report.txt: No such file or directory\n");
}

// A vector of no finite objective alone, in every format: no report, status
// 1, and the output file not written (not a CSV of its header alone).
TEST(RunReport, FailsForAVectorOfNoFiniteObjective) {
  const std::string input = line(varnoke::eval::test::noArcTimeCandidate());
  for (const char* format : {"text", "json", "csv"}) {
    SCOPED_TRACE(format);
    const Outcome outcome = run({"--format", format}, input);
    EXPECT_EQ(outcome.status, exitFailed);
    // On standard output, what went before the vector is out already: the
    // CSV header.
    EXPECT_EQ(linesOf(outcome.results).size(), std::string(format) == "csv" ? 1u : 0u);
    EXPECT_NE(outcome.messages.find("<stdin>:1: the objective is nan"), std::string::npos)
        << outcome.messages;
    // Each format gets its own file name. The csv case matters most: its header is written before
    // the vector fails, and still no file may appear.
    const ScratchFile file(std::string("report_command_test_nan.") + format);
    EXPECT_EQ(run({"--format", format, "-o", file.path}, input).status, exitFailed);
    EXPECT_FALSE(file.exists());
  }
}

// One line in our words and where the help is; a value that is no format
// name (1 was json once) is refused.
TEST(RunReport, RejectsUsageErrorsInOneLine) {
  const std::string seeHelp = "\nrun 'varnoke report --help' for its options\n";
  const std::string needsFormat = "varnoke report: --format needs text, json or csv, not ";
  // The whole message is compared, so each case allows one error line and the help hint and
  // nothing else. The last case types -o but expects the long name --output in the message.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--format", "xml"}, needsFormat + "\"xml\""},
      {{"--format", "1"}, needsFormat + "\"1\""},
      {{"--format"}, needsFormat + "\"\""},
      {{"--bogus"}, "varnoke report: unknown option --bogus"},
      {{"x.txt", "-o"}, "varnoke report: --output needs a value"},
  };
  for (const auto& [arguments, message] : cases) {
    // Labels a failure with the first argument, so each case needs at least one. The three
    // --format cases share a label and are told apart by their messages.
    SCOPED_TRACE(arguments[0]);
    const Outcome outcome = run(arguments, "");
    EXPECT_EQ(outcome.status, exitUsage);
    EXPECT_EQ(outcome.messages, message + seeHelp);
  }
  // Help is a success and goes to the results stream, not to the messages.
  const Outcome help = run({"--help"}, "");
  EXPECT_EQ(help.status, exitSuccess);
  EXPECT_EQ(help.results, reportUsage);
  // The names in any case, as before.
  EXPECT_EQ(run({"--format", "JSON"}, line(first)).results,
            run({"--format", "json"}, line(first)).results);
}

}  // namespace
