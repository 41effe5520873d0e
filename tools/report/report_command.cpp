/*
 * Turns decision vectors into trajectory reports as text, JSON Lines or CSV. runReport parses the
 * arguments, loads the problem and picks the destination; writeReports does the same work for
 * standard output and for a file. Each vector is evaluated, described and made into one JSON
 * document, from which all three formats are written. A failing vector is noted and the reading
 * goes on, so its effect shows at the end, in the exit status and in whether the output file is
 * committed.
 */
#include "tools/report/report_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <ostream>

#include "tools/cli/checked_option.h"
#include "tools/cli/messages.h"
#include "tools/cli/output_file.h"
#include "tools/cli/problem_option.h"
#include "tools/cli/vector_lines.h"
#include "varnoke/mission/mission.h"
#include "varnoke/report/document.h"
#include "varnoke/report/formats.h"
#include "varnoke/trajectory/description.h"

namespace varnoke::report {

const char* const reportUsage =
    "usage: varnoke report [--problem FILE] [--format text|json|csv] [-o FILE]\n"
    "                      [FILE...]\n"
    "\n"
    "Describes the trajectory of the problem (the built-in mission, or the\n"
    "problem of --problem) for every decision vector read from the FILEs in\n"
    "turn, or from standard input when no FILE is named or for the FILE\n"
    "\"-\", with the line rules of varnoke eval: the launch, each leg's\n"
    "manoeuvre, each flyby and the arrival, in flight order.\n"
    "\n"
    "Epochs are MJD2000, days from 2000-01-01T00:00:00 without leap seconds,\n"
    "and calendar dates on that count (ISO 8601).\n"
    "\n"
    "Formats:\n"
    "  text   a table per vector, units in the headings (the default)\n"
    "  json   one JSON document a line per vector; every number reads back as\n"
    "         the same double (docs/report.md has the fields)\n"
    "  csv    a header row, then one row per event of every vector\n"
    "\n"
    "A malformed line, or a vector whose objective is not finite, gets a\n"
    "message on standard error and no report; the exit status is then 1\n"
    "(2 for a usage error).\n"
    "\n"
    "Options:\n"
    "  --problem FILE  the problem of a TOML problem file (docs/problems.md)\n"
    "                instead of the built-in mission\n"
    "  --format F    text, json or csv\n"
    "  -o, --output FILE  write to FILE instead of standard output (\"-\"); a\n"
    "                file appears only whole, and only when nothing failed; a FIFO\n"
    "                or a device is written to as the reports come\n"
    "  --help        print this text\n";

namespace {

// The order must match the list of names given to addChoice in declareOptions: the option stores
// an index, which writeReports casts back to a Format.
enum class Format { text, json, csv };

struct ReportRequest {
  bool help = false;
  int format = 0;  // a Format, in its order: text, json, csv
  std::string output;
  std::string problem;  // empty: the mission
  std::vector<std::string> files;
};

// CLI11 writes the parsed values through references to these fields, so request must still be
// alive when app parses. runReport therefore declares it before app.
void declareOptions(CLI::App& app, ReportRequest& request) {
  app.set_help_flag();
  app.add_flag("-h,--help", request.help);
  cli::addChoice(app, "--format", {"text", "json", "csv"}, request.format);
  app.add_option("-o,--output", request.output);
  app.add_option("FILE", request.files);
  cli::addProblemOption(app, request.problem);
}

// The reports of every vector, into out; false if any failed.
bool writeReports(const ReportRequest& request, const ProblemDefinition& definition,
                  std::istream& standardInput, std::ostream& out, std::ostream& messages) {
  TrajectoryEvaluator evaluator(definition.problem);
  // Written before any vector is read, so on standard output the header appears even if no vector
  // gets a report.
  if (static_cast<Format>(request.format) == Format::csv) out << reportCsvHeader();
  // Becomes false only after a report has been written. With vectors good, failing, good, the text
  // format puts one blank line between the two reports and none for the failing one.
  bool first = true;
  // Kept apart from the result of readVectorLines: the callback returns true for a vector without
  // a finite objective so that the following ones are still read, and the failure has to be
  // remembered here.
  bool allReported = true;
  const bool sound = cli::readVectorLines(
      request.files, standardInput, "report", decisionVectorSize(definition.problem), messages,
      [&](const std::vector<double>& x, const std::string& source, long line) {
        const DecisionVectorView view(x.data(), x.size());
        const TrajectoryDescription description =
            describeTrajectory(evaluator, view, definition.customBodyName);
        // Tested before the document is built, as JSON has no way to write nan or infinity as a
        // number.
        if (!std::isfinite(description.objective)) {
          messages << source << ':' << line << ": "
                   << objectiveWithoutTrajectory(description.objective) << ": no report\n";
          allReported = false;
          return true;
        }
        const nlohmann::ordered_json document = reportDocument(description, view, definition.name);
        switch (static_cast<Format>(request.format)) {
          case Format::json: {
            // Which input line the document describes, in front.
            nlohmann::ordered_json located = {{"source", source}, {"line", line}};
            // ordered_json keeps insertion order, so source and line can lead only if a new object
            // starts with them and the document's items are copied in behind.
            for (const auto& item : document.items()) located[item.key()] = item.value();
            out << reportJsonLine(located);
            break;
          }
          case Format::csv:
            out << reportCsvRows(document, source, line);
            break;
          case Format::text:
            if (!first) out << '\n';
            out << reportText(document, source, line);
            break;
        }
        first = false;
        return true;
      });
  return sound && allReported;
}

}  // namespace

int runReport(const std::vector<std::string>& arguments, std::istream& standardInput,
              std::ostream& results, std::ostream& messages) {
  ReportRequest request;
  CLI::App app;
  declareOptions(app, request);
  if (!cli::readArguments(app, arguments, "report", messages)) return cli::exitUsage;
  // Answered before the problem is loaded, so --help works even next to a --problem file that does
  // not load.
  if (request.help) {
    results << reportUsage;
    return cli::exitSuccess;
  }

  ProblemDefinition definition;
  if (!cli::readProblem(request.problem, "report", messages, definition)) return cli::exitFailed;
  if (request.output.empty() || request.output == "-") {
    // Reports go out as they are made. A later failure changes the exit status but takes nothing
    // back, unlike the file path below.
    bool sound = writeReports(request, definition, standardInput, results, messages);
    // Buffered output may fail only when it is flushed, and a stream that failed earlier stays
    // failed, so a full disk or a closed pipe is caught here.
    if (!results.flush()) {
      messages << "varnoke report: " << cli::cannotWrite("the results") << '\n';
      sound = false;
    }
    return sound ? cli::exitSuccess : cli::exitFailed;
  }

  // The order is open, write, commit. Each return before commit leaves a regular file unwritten;
  // open and commit put the reason for a failure into problem.
  cli::OutputFile file(request.output);
  std::string problem;
  if (!file.open(problem)) {
    messages << "varnoke report: " << cli::cannotWrite(request.output) << ": " << problem << '\n';
    return cli::exitFailed;
  }
  if (!writeReports(request, definition, standardInput, file.stream(), messages)) {
    // What a FIFO or a device was given is out already.
    if (file.replaces()) messages << "varnoke report: " << request.output << " not written\n";
    return cli::exitFailed;
  }
  // Success is reported only after commit, since the last step of putting the file in place can
  // fail as well.
  if (!file.commit(problem)) {
    messages << "varnoke report: " << cli::cannotWrite(request.output) << ": " << problem << '\n';
    return cli::exitFailed;
  }
  return cli::exitSuccess;
}

// The function's signature must fit cli::Subcommand, which is why the subcommands take the same
// four parameters.
const cli::Subcommand reportSubcommand = {
    "report", "What the trajectory of decision vectors is: text, JSON Lines or CSV", runReport};

}  // namespace varnoke::report
