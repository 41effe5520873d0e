/*
 * Runs the plot subcommand from arguments to finished picture. The options fill a PlotRequest, the
 * problem definition fixes how many values a decision vector has, and one vector is read and
 * evaluated into PlotData. That data then goes either to the HTML page or to the Cairo drawing, as
 * the output name decides. The steps run from cheap to costly, and the output is opened only once
 * the objective is known to be finite. Bad arguments or file names return exitUsage, later
 * failures exitFailed.
 */
#include "tools/plot/plot_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "tools/cli/checked_option.h"
#include "tools/cli/messages.h"
#include "tools/cli/output_file.h"
#include "tools/cli/problem_option.h"
#include "tools/cli/vector_lines.h"
#include "tools/plot/drawing.h"
#include "varnoke/mission/mission.h"
#include "varnoke/report/formats.h"
#include "varnoke/report/html_view.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke::plot {

// Written by hand, so a change to declareOptions, to the default file name or to the accepted
// extensions has to be repeated here.
const char* const plotUsage =
    "usage: varnoke plot [--problem FILE] [-o FILE] [--view top|side] [--line N]\n"
    "                    [VECTOR-FILE]\n"
    "\n"
    "Draws the trajectory of the problem (the built-in mission, or the\n"
    "problem of --problem) for one decision vector: the first one of\n"
    "VECTOR-FILE (standard input when none is named, or for \"-\"), or the one\n"
    "on line N. The lines are read as varnoke eval reads them.\n"
    "\n"
    "The picture shows the Sun, one full orbit of every body visited, the\n"
    "spacecraft's path (coasts dashed, transfer arcs solid, sampled by\n"
    "two-body propagation), the launch, flybys and arrival with their dates,\n"
    "the manoeuvres as diamonds that grow with their velocity change, axes\n"
    "in au with a scale bar, a legend, and the objective in the title; for\n"
    "time-to-distance, the coast after the final flyby up to the distance,\n"
    "marked where and when it is reached.\n"
    "\n"
    "A FILE ending in .html is the same in three dimensions: one page, to open\n"
    "in a web browser without a network, that turns, zooms and pans with the\n"
    "mouse, moves the spacecraft and the bodies along with a time slider or\n"
    "an animation, and tells each event's details under the pointer.\n"
    "\n"
    "Options:\n"
    "  --problem FILE  the problem of a TOML problem file (docs/problems.md)\n"
    "                instead of the built-in mission\n"
    "  -o, --output FILE  .svg, .png, .pdf or .html (default trajectory.png), or\n"
    "                \"-\" for PNG on standard output; a file appears only\n"
    "                whole, and only when nothing failed; a FIFO or a device\n"
    "                is written to as the picture comes\n"
    "  --view V      top: the ecliptic x-y plane (the default); side: x-z\n"
    "                (the page has both, and any view between)\n"
    "  --line N      the vector on line N of the input (counting every line)\n"
    "  --help        print this text\n";

namespace {

// The defaults stand for options not given, and runPlot tells the cases apart by them: an empty
// output or a line of 0 cannot be confused with a usable value.
struct PlotRequest {
  bool help = false;
  std::string output;   // empty: trajectory.png, which the command names when done
  int view = 0;         // View::top or View::side, in their order
  long line = 0;        // 0: the first vector
  std::string problem;  // empty: the mission
  std::vector<std::string> files;
};

// The options write straight into request through references, so it must outlive the parsing;
// runPlot therefore declares it before the app.
void declareOptions(CLI::App& app, PlotRequest& request) {
  // Without arguments this removes CLI11's built-in help flag. Otherwise the next line would clash
  // with it, and help would print the library's text instead of plotUsage.
  app.set_help_flag();
  app.add_flag("-h,--help", request.help);
  app.add_option("-o,--output", request.output);
  // The choices must stay in the order of View's values, because runPlot casts the stored number
  // to View.
  cli::addChoice(app, "--view", {"top", "side"}, request.view);
  cli::addChecked(app, "--line", "a line number, at least 1", [&request](const std::string& text) {
    std::uint64_t line = 0;
    // The lower bound keeps 0 free to mean the first vector, and LONG_MAX makes the cast below
    // lossless even where long has 32 bits.
    if (!cli::readCount(text, 1, LONG_MAX, line)) return false;
    request.line = static_cast<long>(line);
    return true;
  });
  app.add_option("VECTOR-FILE", request.files)->expected(0, 1);
  cli::addProblemOption(app, request.problem);
}

// Whether the file name ends in .html or .htm (any case): the 3-D page.
bool namesPage(const std::string& fileName) {
  std::string name = fileName;
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // beyond ASCII can be where char is signed.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto endsIn = [&](const std::string& end) {
    // The name must be longer than the ending, so a bare ".html" is no page, while "Tour.HTM" is.
    // The size test also keeps the subtraction from wrapping round.
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  return endsIn(".html") || endsIn(".htm");
}

}  // namespace

// Help text goes to results, as does the picture when the output is "-"; complaints and notes go
// to messages, so they cannot mix with the picture's bytes.
int runPlot(const std::vector<std::string>& arguments, std::istream& standardInput,
            std::ostream& results, std::ostream& messages) {
  PlotRequest request;
  CLI::App app;
  declareOptions(app, request);
  if (!cli::readArguments(app, arguments, "plot", messages)) return cli::exitUsage;
  if (request.help) {
    results << plotUsage;
    return cli::exitSuccess;
  }
  // Remembered before the default is filled in, since afterwards a name the user typed and the
  // default look alike. The closing note depends on it.
  const bool named = !request.output.empty();
  if (!named) request.output = "trajectory.png";
  FileFormat format = FileFormat::png;
  const bool page = namesPage(request.output);
  // Standard output takes the default's format.
  if (!page && request.output != "-" && !formatOfFileName(request.output, format)) {
    messages << "varnoke plot: " << request.output
             << ": the file name must end in .svg, .png, .pdf or .html\n"
             << "run 'varnoke plot --help' for its options\n";
    return cli::exitUsage;
  }

  ProblemDefinition definition;
  // The problem has to come before the vector, because decisionVectorSize needs it to say how many
  // values a line must hold.
  if (!cli::readProblem(request.problem, "plot", messages, definition)) return cli::exitFailed;
  std::vector<double> x;
  std::string source;
  long found = request.line;
  const std::size_t size = decisionVectorSize(definition.problem);
  if (request.line != 0) {
    // Line N alone is read and looked at.
    if (!cli::readVectorOnLine(request.files, standardInput, "plot", size, request.line, messages,
                               x, source)) {
      return cli::exitFailed;
    }
  } else {
    // Line numbers count from 1, so a 0 that is still here after reading means that the callback
    // never ran.
    found = 0;
    const bool sound = cli::readVectorLines(
        request.files, standardInput, "plot", size, messages,
        [&](const std::vector<double>& values, const std::string& name, long line) {
          x = values;
          source = name;
          found = line;
          // Returning false ends the reading after the first vector, so later lines cannot
          // overwrite x, source and found.
          return false;
        });
    if (!sound) return cli::exitFailed;
    // Reading can succeed without delivering a vector, as with empty input, so this case needs its
    // own message.
    if (found == 0) {
      messages << "varnoke plot: no decision vector in the input\n";
      return cli::exitFailed;
    }
  }

  TrajectoryEvaluator evaluator(definition.problem);
  // A problem's name says what the picture is of; the mission's pictures
  // name the input line.
  const std::string title = definition.name.empty()
                                ? "Trajectory of " + source + " line " + std::to_string(found)
                                : definition.name;
  const PlotData data = plotData(evaluator, {x.data(), x.size()}, title, definition.customBodyName);
  // An infinite or NaN objective means there is no trajectory to show. Stopping here leaves an
  // existing output file untouched, and the message starts with source and line, as in "name:12:
  // ".
  if (!std::isfinite(data.description.objective)) {
    messages << source << ':' << found << ": "
             << objectiveWithoutTrajectory(data.description.objective) << ": nothing drawn\n";
    return cli::exitFailed;
  }
  std::string problem;
  if (page) {
    // The page is built whole as a string before it is written, unlike the drawing below, which
    // goes into a stream. The name "-" cannot get here, as it has no .html ending.
    if (cli::replaceFile(request.output, trajectoryPage(data), problem)) return cli::exitSuccess;
    messages << "varnoke plot: " << cli::cannotWrite(request.output) << ": " << problem << '\n';
    return cli::exitFailed;
  }
  cli::OutputFile file(request.output, &results);
  // The order carries the guarantee: each step runs only if the one before succeeded, so a drawing
  // that failed is not committed. The chain stops at the first failure, which leaves that step's
  // reason in problem.
  if (!file.open(problem) ||
      !drawTrajectory(data, static_cast<View>(request.view), format, file.stream(), problem) ||
      !file.commit(problem)) {
    messages << "varnoke plot: " << cli::cannotWrite(request.output) << ": " << problem << '\n';
    return cli::exitFailed;
  }
  // A file the user did not name is not left unsaid.
  if (!named) messages << "varnoke plot: wrote trajectory.png (-o FILE names another)\n";
  return cli::exitSuccess;
}

// The entry ties the word "plot" and its one-line description to runPlot, whose signature must
// therefore match what cli::Subcommand takes.
const cli::Subcommand plotSubcommand = {
    "plot", "Draws the trajectory of one decision vector into SVG, PNG, PDF or a 3-D web page",
    runPlot};

}  // namespace varnoke::plot
