/*
 * Runs the porkchop subcommand from argument list to exit status. The options are first gathered
 * mostly as text, then checked one after another, and only a request that passes is computed. The
 * grid then feeds the table on the results stream and, when a chart file is named, a picture or an
 * HTML page. Because the checks all come before the computation, a usage error costs no computing
 * and leaves the results stream untouched, while a chart that fails to be written comes after the
 * table is already out.
 */
#include "tools/launch/porkchop_command.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <ostream>
#include <stdexcept>

#include "tools/cli/checked_option.h"
#include "tools/cli/messages.h"
#include "tools/cli/output_file.h"
#include "tools/cli/problem_option.h"
#include "tools/cli/thread_count.h"
#include "tools/launch/chart_frame.h"
#include "tools/launch/porkchop_chart.h"
#include "tools/launch/porkchop_table.h"
#include "tools/launch/spans.h"
#include "tools/plot/drawing.h"
#include "varnoke/launch/body_states.h"
#include "varnoke/launch/contours.h"

namespace varnoke::launch {

// The option names and choices are repeated here by hand, so a change in declareOptions needs one
// here too. A const pointer at namespace scope would be private to this source; the extern
// declaration in the header gives it external linkage.
const char* const porkchopUsage =
    "usage: varnoke porkchop [--problem FILE] DEPARTURE-BODY ARRIVAL-BODY\n"
    "                        --depart FROM TO --arrive FROM TO [--step DAYS | --count N]\n"
    "                        [--motion prograde|retrograde|both] [--format text|csv|jsonl]\n"
    "                        [-o CHART] [--c3-levels L,...] [--vinf-levels L,...]\n"
    "                        [--threads N]\n"
    "\n"
    "The direct transfer between two bodies (the zero-revolution Lambert arc)\n"
    "for every departure and arrival epoch of a grid: its departure excess\n"
    "speed and launch energy C3, its arrival excess speed, their sum and the\n"
    "flight time. Bodies are planets (Mercury ... Pluto, any case) or the\n"
    "custom body of the problem file of --problem, by its name. Epochs are\n"
    "MJD2000 days or dates such as 2026-09-01 or 2026-09-01T12:00:00.\n"
    "\n"
    "A cell has no transfer when the arrival is not after the departure, when\n"
    "the bodies are within 1e-10 rad of being in line with the Sun (the plane\n"
    "of the transfer is then undefined) or when the solver finds none.\n"
    "\n"
    "Output:\n"
    "  text (the default): the grid and the cells of least C3, least arrival\n"
    "  excess speed and least total excess speed;\n"
    "  csv: a header line, then one line per cell, departures in turn:\n"
    "    departure_mjd2000,arrival_mjd2000,flight_days,c3_km2_s2,\n"
    "    departure_vinf_km_s,arrival_vinf_km_s,total_vinf_km_s\n"
    "  (and retrograde, 0 or 1, with --motion both), the last four fields\n"
    "  empty where there is no transfer;\n"
    "  jsonl: one JSON object per cell with the same names, null where there\n"
    "  is no transfer.\n"
    "\n"
    "Options:\n"
    "  --depart FROM TO   the departure span\n"
    "  --arrive FROM TO   the arrival span\n"
    "  --step DAYS   the grid's step on both axes, from each span's start up to\n"
    "                its end\n"
    "  --count N     N epochs on each axis, both ends included (default 201)\n"
    "  --motion M    prograde (the default), retrograde, or both: the cheaper\n"
    "                in total excess speed\n"
    "  --format F    text, csv or jsonl, on standard output\n"
    "  -o, --output CHART  the chart, .png, .svg, .pdf, or .html for a page that\n"
    "                shows each cell's numbers under the pointer and its\n"
    "                transfer's report on a click; a file appears only whole\n"
    "  --c3-levels L,...    the C3 contours (km^2/s^2); by default evenly\n"
    "                spaced from the least C3 up to the median, or to four\n"
    "                times the least where that is lower\n"
    "  --vinf-levels L,...  the arrival excess speed contours (km/s), alike\n"
    "  --threads N   threads that compute the cells (default: one per CPU)\n"
    "  --problem FILE  a problem file whose ephemeris gives the bodies' states\n"
    "                (docs/problems.md) and whose custom body may be named\n"
    "  --help        print this text\n";

namespace {

// What the command line said, before it is judged. An empty string or list means that the option
// was not given; the step, count, epochs and levels stay text so that runPorkchop can refuse them
// with its own messages.
struct PorkchopOptions {
  bool help = false;
  std::vector<std::string> bodies;
  std::vector<std::string> depart, arrive;
  std::string step, count;
  // Cast straight to Motion later, so the choices in declareOptions must keep the enumerators'
  // order.
  int motion = 0;  // a Motion, in its order
  int format = 0;  // text, csv, jsonl
  std::string chart;
  std::string c3Levels, vinfLevels;
  // Stays 0 when --threads is absent and is passed on as such.
  unsigned threads = 0;
  std::string problem;
};

// Binds each option to its field by reference, so options has to live until the arguments are
// parsed.
void declareOptions(CLI::App& app, PorkchopOptions& options) {
  // Removes the parser's built-in help, so that --help only sets a flag and runPorkchop prints
  // porkchopUsage.
  app.set_help_flag();
  app.add_flag("-h,--help", options.help);
  // Fewer than two bodies are let through here, so that runPorkchop can say which are needed; a
  // third is refused by the parser.
  app.add_option("BODIES", options.bodies)->expected(0, 2);
  app.add_option("--depart", options.depart)->expected(2);
  app.add_option("--arrive", options.arrive)->expected(2);
  app.add_option("--step", options.step);
  app.add_option("--count", options.count);
  cli::addChoice(app, "--motion", {"prograde", "retrograde", "both"}, options.motion);
  // The position in this list is the number stored, and the switch in runPorkchop relies on it:
  // csv is 1.
  cli::addChoice(app, "--format", {"text", "csv", "jsonl"}, options.format);
  app.add_option("-o,--output", options.chart);
  app.add_option("--c3-levels", options.c3Levels);
  app.add_option("--vinf-levels", options.vinfLevels);
  cli::addChecked(app, "--threads", cli::threadCountRule(), [&options](const std::string& text) {
    return cli::readThreadCount(text, options.threads);
  });
  cli::addProblemOption(app, options.problem);
}

std::string lower(std::string text) {
  // The cast matters for bytes above 127, as in UTF-8 names: where char is signed they are
  // negative, and std::tolower is undefined for those.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The chart's kind by its file name's extension.
enum class ChartKind { none, picture, page };

}  // namespace

int runPorkchop(const std::vector<std::string>& arguments, std::istream&, std::ostream& results,
                std::ostream& messages) {
  PorkchopOptions options;
  CLI::App app;
  declareOptions(app, options);
  if (!cli::readArguments(app, arguments, "porkchop", messages)) return cli::exitUsage;
  // Comes before the checks, so --help works without bodies or spans.
  if (options.help) {
    results << porkchopUsage;
    return cli::exitSuccess;
  }
  // Writes the reason and returns the status, so that a failed check is a single return statement.
  const auto usage = [&](const std::string& why) {
    messages << "varnoke porkchop: " << why << "\nrun 'varnoke porkchop --help' for its options\n";
    return cli::exitUsage;
  };
  if (options.bodies.size() != 2) return usage("name the departure and the arrival body");
  if (options.depart.empty()) return usage("--depart FROM TO is required");
  if (options.arrive.empty()) return usage("--arrive FROM TO is required");

  ChartKind chartKind = ChartKind::none;
  // Read only for ChartKind::picture; the first value has no meaning for the other kinds.
  plot::FileFormat pictureFormat = plot::FileFormat::png;
  if (!options.chart.empty()) {
    const std::string name = lower(options.chart);
    // The size test keeps size() - 5 from wrapping around for short names, and a bare ".html" does
    // not count as a page. "Chart.HTML" is compared in lower case and accepted, but the file is
    // written under the name as typed.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0) {
      chartKind = ChartKind::page;
    } else if (plot::formatOfFileName(options.chart, pictureFormat)) {
      chartKind = ChartKind::picture;
    } else {
      return usage(options.chart + ": a chart's name must end in .png, .svg, .pdf or .html");
    }
  }

  // Stays as constructed when there is no --problem; the body lookup and the ephemeris below use
  // it either way.
  ProblemDefinition definition;
  if (!options.problem.empty() &&
      !cli::readProblem(options.problem, "porkchop", messages, definition)) {
    return cli::exitFailed;
  }
  // The names can be resolved only after the problem file is read, since one of them may be its
  // custom body.
  BodyCode codes[2];
  for (int k = 0; k < 2; ++k) {
    if (!bodyCodeOfName(options.bodies[k], definition.customBodyName, codes[k])) {
      return usage("unknown body \"" + options.bodies[k] +
                   "\" (a planet, or the custom body of --problem)");
    }
  }

  PorkchopRequest request;
  std::string problem;
  // On failure the reason is left in problem, which names the option at fault.
  if (!readAxes(options.depart, options.arrive, options.step, options.count, request.departures,
                request.arrivals, problem)) {
    return usage(problem);
  }
  // Read even when no chart is asked for, and before the grid is computed, so a malformed list is
  // refused at once.
  std::vector<double> c3Levels, vinfLevels;
  if (!readLevels("--c3-levels", options.c3Levels, c3Levels, problem) ||
      !readLevels("--vinf-levels", options.vinfLevels, vinfLevels, problem)) {
    return usage(problem);
  }
  request.departureBody = bodyStates(definition.problem, codes[0]);
  request.arrivalBody = bodyStates(definition.problem, codes[1]);
  request.motion = static_cast<Motion>(options.motion);
  request.threads = options.threads;
  const PorkchopGrid grid = computePorkchop(request);

  const std::string departureName = bodyName(definition, codes[0]);
  const std::string arrivalName = bodyName(definition, codes[1]);
  // The table is written in full before the chart is begun. The CSV and JSON Lines writers are
  // told whether both motions were tried, because only then does a cell need to say which one it
  // holds.
  switch (options.format) {
    case 0:
      results << porkchopSummary(grid, departureName, arrivalName);
      break;
    case 1:
      writePorkchopCsv(grid, request.motion == Motion::both, options.threads, results);
      break;
    case 2:
      writePorkchopJsonLines(grid, request.motion == Motion::both, options.threads, results);
      break;
  }
  if (chartKind == ChartKind::none) return cli::exitSuccess;

  PorkchopChartText text;
  text.departureBody = departureName;
  text.arrivalBody = arrivalName;
  text.title = departureName + " to " + arrivalName + ": " +
               (request.motion == Motion::retrograde ? "retrograde"
                : request.motion == Motion::both     ? "prograde or retrograde"
                                                     : "prograde") +
               " direct transfers";
  // The option's text decides, not the parsed list: without --c3-levels the levels are derived
  // from this grid's own values, so they change with the spans.
  text.c3Levels = options.c3Levels.empty()
                      ? contourLevels(quantityValues(grid, PorkchopQuantity::c3))
                      : c3Levels;
  text.vinfLevels = options.vinfLevels.empty()
                        ? contourLevels(quantityValues(grid, PorkchopQuantity::arrivalSpeed))
                        : vinfLevels;
  if (chartKind == ChartKind::page) {
    if (cli::replaceFile(options.chart, porkchopPage(grid, text), problem)) {
      return cli::exitSuccess;
    }
  } else {
    // Each step runs only if the one before it succeeded, and the first failure leaves its reason
    // in problem. The commit comes last, so a drawing that fails midway is not committed under the
    // chart's name.
    cli::OutputFile file(options.chart);
    if (file.open(problem) &&
        plot::drawPage(
            pictureFormat, chartWidth, chartHeight,
            [&](cairo_t* cr) { drawPorkchopChart(cr, grid, text); }, file.stream(), problem) &&
        file.commit(problem)) {
      return cli::exitSuccess;
    }
  }
  // Both kinds of chart end here when they fail. The status is then exitFailed although the table
  // has been written.
  messages << "varnoke porkchop: " << cli::cannotWrite(options.chart) << ": " << problem << '\n';
  return cli::exitFailed;
}

// The name, the one-line summary and the function to run, tied together for the program's list of
// subcommands. It needs the header's extern declaration to be visible outside this source, being
// const.
const cli::Subcommand porkchopSubcommand = {
    "porkchop",
    "Direct transfers between two bodies over departure and arrival dates: tables and charts",
    runPorkchop};

}  // namespace varnoke::launch
