/*
 * Runs the pareto command from its arguments to its exit status. declareOptions fills a
 * ParetoRequest, runPareto checks it together with the problem and the output files, then hands a
 * ParetoSearch to the search, and reportFront writes the front, its summary and the chart.
 * Whatever can be turned down cheaply is tested before the search starts, since that may take
 * long. In a build with MPI the same report function is passed to the island run, and ranks other
 * than 0 get a stream that discards their text.
 */
#include "tools/pareto/pareto_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include "tools/cli/checked_option.h"
#include "tools/cli/output_file.h"
#include "tools/cli/problem_option.h"
#include "tools/cli/thread_count.h"
#include "tools/optimize/interrupt_flag.h"
#include "tools/pareto/front_chart.h"
#include "tools/pareto/front_output.h"
#include "varnoke/pareto_search/pareto_search.h"
#ifdef VARNOKE_WITH_MPI
#include "tools/optimize/islands_command.h"
#include "tools/pareto/pareto_islands.h"
#endif

namespace varnoke::pareto {

// The defaults named here are set in ParetoRequest and the limits are checked in declareOptions,
// so a change to either needs one here as well. The exit statuses follow the shell's custom:
// Ctrl-C is signal 2, hence 130.
const char* const paretoUsage =
    "usage: varnoke pareto [--problem FILE] [--second KIND] [--seed S] [--max-evals N]\n"
    "                      [--time SECONDS] [--threads T] [--points P] [--reference F,S]\n"
    "                      [--format text|csv|json] [--output FILE] [--chart FILE]\n"
    "\n"
    "Finds the trade-off of the mission's total velocity change (or the\n"
    "objective of the problem of --problem) against a second objective: the\n"
    "set of decision vectors of which none is beaten in both by another one\n"
    "found, from the cheapest to the one of the least second objective. The\n"
    "search sweeps the optimiser of 'varnoke optimize' over bounds on the\n"
    "second objective: 80 % of the budget for the cheapest trajectory, as\n"
    "'varnoke optimize' runs with the same budget and seed (down to half of\n"
    "it where the budget is small for the problem's dimension), the rest\n"
    "for up to 32 bounded runs placed in the widest gaps of the front so far.\n"
    "It ends after N evaluations, SECONDS of wall time, or Ctrl-C, SIGTERM or\n"
    "a hang-up (which stop cleanly and print the front so far).\n"
    "The same seed gives the same front on any number of threads.\n"
    "\n"
    "Output, sorted by the second objective: one line per point, the\n"
    "objective, the second objective (in days for flight-time) and the\n"
    "decision vector, and the hypervolume of the front against the\n"
    "reference point (what the front dominates up to it):\n"
    "  text   a header comment, the points, a comment with the hypervolume,\n"
    "         the reference point, the evaluations, the seconds and the seed\n"
    "  csv    the header objective,second,x0,x1,... and one row per point;\n"
    "         the hypervolume line goes to standard error\n"
    "  json   one JSON object per point, then one with the hypervolume\n"
    "\n"
    "Exit status: 0 when the run ended by N or SECONDS; after Ctrl-C,\n"
    "SIGTERM or a hang-up 128 + the signal's number (130, 143, 129); 1 when\n"
    "the problem cannot be read or an output cannot be written; 2 for a usage\n"
    "error.\n"
    "\n"
    "Options:\n"
    "  --problem FILE    the problem of a TOML problem file (docs/problems.md)\n"
    "                    and its box instead of the built-in mission\n"
    "  --second KIND     flight-time (the legs summed, days; the default),\n"
    "                    arrival-date (MJD2000) or launch-speed (km/s)\n"
    "  --seed S          seed of the search, a whole number (default 1)\n"
    "  --max-evals N     evaluation budget, exactly, N >= 1 (default 50000000)\n"
    "  --time SECONDS    stop after this much wall time, > 0\n"
    "  --threads T       evaluate on T threads, T >= 1 (default: one per CPU\n"
    "                    that the process may use: taskset, CPU quota)\n"
    "  --points P        return at most P points, 2 <= P <= 1000 (default\n"
    "                    100): those of all found that dominate the most\n"
    "  --reference F,S   the reference point of the hypervolume (default:\n"
    "                    1.1 x the front's largest objective, and the\n"
    "                    largest second objective of the box)\n"
    "  --format FORMAT   text (default), csv or json\n"
    "  --output FILE     write the output to FILE instead, replaced whole\n"
    "  --chart FILE      draw the front: .svg, .png or .pdf, or .html, a page\n"
    "                    where pointing at a point shows its numbers and a\n"
    "                    click shows its trajectory's report\n"
    "  --help            print this text\n";

namespace {

#ifdef VARNOKE_WITH_MPI
// Printed after the general island options, so it says only what is particular to this command.
const char* const paretoIslandNote =
    "\n"
    "Each island sweeps its share of the budget with a seed of its own (the\n"
    "first island the seed itself: one island is the run without mpirun); the\n"
    "exchanges reach the runs for the cheapest point, and rank 0 chooses the\n"
    "P points from all that the islands found. --resume needs the same\n"
    "--max-evals, --points and --second as well.\n";
#endif

// What the command line asks for, starting from the defaults that hold when an option is not
// given.
struct ParetoRequest {
  bool help = false;
  std::string problem;
  // An index into secondNames and secondKinds, not the kind itself; 0 is flight-time.
  int second = 0;
  std::uint64_t seed = 1;
  std::uint64_t maxEvaluations = 50000000;
  // Infinity stands for no time limit. It can only come from this default, as --time accepts
  // finite numbers alone.
  double seconds = std::numeric_limits<double>::infinity();
  // Stays 0 unless --threads is given, and is passed on to the search like that.
  unsigned threads = 0;
  std::uint64_t points = 100;
  // Tells a reference given by the user from the zeros below, which are a legal reference too.
  bool hasReference = false;
  double reference[2] = {0.0, 0.0};
  // An index into formats, whose order must match the names given to --format.
  int format = 0;
  std::string output;
  std::string chart;
};

// Parallel to secondKinds: the option stores the position of the name, and that position picks the
// kind, so "arrival-date" gives 1 and SecondObjective::arrivalDate. Add or move entries in both
// lists together.
const std::vector<std::string> secondNames = {"flight-time", "arrival-date", "launch-speed"};
const SecondObjective secondKinds[] = {SecondObjective::flightTime, SecondObjective::arrivalDate,
                                       SecondObjective::launchSpeed};
const FrontFormat formats[] = {FrontFormat::text, FrontFormat::csv, FrontFormat::json};

// Splits at the first comma, so "12.5,4000" gives 12.5 for the objective and 4000 for the second
// one. reference is written only after both numbers have been read and found finite; on false it
// keeps its old values.
bool readReference(const std::string& text, double reference[2]) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  double f = 0.0;
  double s = 0.0;
  if (!cli::readNumber(text.substr(0, comma), f) || !cli::readNumber(text.substr(comma + 1), s) ||
      !std::isfinite(f) || !std::isfinite(s)) {
    return false;
  }
  reference[0] = f;
  reference[1] = s;
  return true;
}

// Binds each option to a field of request. The callbacks hold references to it and run while the
// arguments are parsed, so request must still exist then. A callback that returns false turns the
// value down, and the text beside it says what was expected.
void declareOptions(CLI::App& app, ParetoRequest& request) {
  using cli::addChecked;
  using cli::readCount;
  using cli::readNumber;
  // Called without a name, this removes CLI11's own help flag, which would end parsing by an
  // exception. The flag declared next just sets a field, and runPareto prints the usage itself.
  app.set_help_flag();
  app.add_flag("-h,--help", request.help);
  cli::addProblemOption(app, request.problem);
  cli::addChoice(app, "--second", secondNames, request.second);
  addChecked(app, "--seed", "a whole number", [&request](const std::string& text) {
    return readCount(text, 0, UINT64_MAX, request.seed);
  });
  // UINT64_MAX would be no budget at all, which the sweep cannot share out.
  addChecked(app, "--max-evals", "a whole number of evaluations, at least 1",
             [&request](const std::string& text) {
               return readCount(text, 1, UINT64_MAX - 1, request.maxEvaluations);
             });
  addChecked(app, "--time", "a number of seconds above 0", [&request](const std::string& text) {
    // Finiteness is tested as well, since infinity would pass as a number above 0.
    return readNumber(text, request.seconds) && request.seconds > 0.0 &&
           std::isfinite(request.seconds);
  });
  addChecked(app, "--threads", cli::threadCountRule(), [&request](const std::string& text) {
    return cli::readThreadCount(text, request.threads);
  });
  addChecked(app, "--points", "a whole number from 2 to 1000", [&request](const std::string& text) {
    return readCount(text, 2, 1000, request.points);
  });
  addChecked(app, "--reference", "two finite numbers F,S", [&request](const std::string& text) {
    // A repeated or refused option leaves the flag in step with the last text read.
    request.hasReference = readReference(text, request.reference);
    return request.hasReference;
  });
  cli::addChoice(app, "--format", {"text", "csv", "json"}, request.format);
  app.add_option("--output", request.output);
  app.add_option("--chart", request.chart);
}

// The kind of --chart's file, whose name was checked.
ChartKind chartKind(const ParetoRequest& request) {
  // The start value only keeps kind defined; the result of the call can be ignored because
  // runPareto has already refused names that it does not know.
  ChartKind kind = ChartKind::png;
  chartKindOfFileName(request.chart, kind);
  return kind;
}

// Whether a file can be written there, before the search.
bool writable(const std::string& name, std::ostream& messages) {
  cli::OutputFile file(name);
  std::string problem;
  if (file.open(problem)) return true;
  messages << "varnoke pareto: cannot write " << name << ": " << problem << '\n';
  return false;
}

// The front as the options ask: the text to standard output or --output,
// the summary line for CSV, the chart. Returned: the exit status.
int reportFront(const ParetoRequest& request, const ProblemDefinition& definition,
                const SweepResult& result, std::ostream& results, std::ostream& messages) {
  const SecondObjective second = secondKinds[request.second];
  FrontSummary summary;
  // The objective is a time for timeToDistance problems and a speed for the others; the unit only
  // labels the output and converts nothing.
  summary.unit =
      definition.problem.objectiveKind == ObjectiveKind::timeToDistance ? "years" : "km/s";
  summary.second = secondObjectiveName(second);
  summary.secondUnit = secondObjectiveUnit(second);
  summary.seed = request.seed;
  // A reference from the user is taken as it is, even where points of the front lie beyond it.
  // Otherwise the range of the second objective over the box gives its upper end; lower is filled
  // by the same call but not needed.
  if (request.hasReference) {
    summary.reference[0] = request.reference[0];
    summary.reference[1] = request.reference[1];
  } else {
    double lower = 0.0;
    double upper = 0.0;
    secondObjectiveRange(second, definition.problem, definition.box, lower, upper);
    defaultReference(result.front, upper, summary.reference);
  }
  const FrontFormat format = formats[request.format];
  const std::string text = frontText(result, summary, format);
  // Sent to messages so that the CSV output stays a plain table that other programs can read.
  if (format == FrontFormat::csv)
    messages << "varnoke pareto: " << summaryLine(result, summary) << '\n';

  // A failure is noted and the work goes on: if the text cannot be written, the chart is still
  // tried, so that the outcome of the search is not lost with one bad output.
  int status = cli::exitSuccess;
  std::string problem;
  if (request.output.empty()) {
    // Flushed before the test, because a buffered write may show its error only then.
    results << text << std::flush;
    if (!results) {
      messages << "varnoke pareto: cannot write the result\n";
      status = cli::exitFailed;
    }
  } else if (!cli::replaceFile(request.output, text, problem)) {
    messages << "varnoke pareto: cannot write " << request.output << ": " << problem << '\n';
    status = cli::exitFailed;
  }
  if (!request.chart.empty()) {
    // The chart is built in memory first and reaches the file only when drawing succeeded, so a
    // drawing error leaves an existing chart as it was. Whichever of the two calls fails puts its
    // reason in problem.
    std::ostringstream chart;
    if (!drawFrontChart(definition, result, summary, chartKind(request), chart, problem) ||
        !cli::replaceFile(request.chart, chart.str(), problem)) {
      messages << "varnoke pareto: cannot write " << request.chart << ": " << problem << '\n';
      status = cli::exitFailed;
    }
  }
  return status;
}

}  // namespace

// Works in a fixed order: parse, help, chart name, problem, trial opening of the outputs, search,
// report. Errors in the command line return cli::exitUsage; a problem that cannot be read or an
// output that cannot be opened returns cli::exitFailed.
int runPareto(const std::vector<std::string>& arguments, std::istream&, std::ostream& results,
              std::ostream& messages) {
  ParetoRequest request;
  CLI::App app;
  declareOptions(app, request);
#ifdef VARNOKE_WITH_MPI
  optimize::IslandOptions islandOptions;
  optimize::declareIslandOptions(app, islandOptions);
  // Static, so the text is put together once for the life of the program.
  static const std::string usage =
      std::string(paretoUsage) + optimize::islandUsage("pareto") + paretoIslandNote;
  // Started by mpirun, every rank reads the command line; rank 0 alone
  // speaks.
  std::ostream silent(nullptr);
  // startMpi is called only under mpirun, thanks to the short circuit, so a plain run does not
  // touch MPI here. A stream without a buffer, as silent is, drops what is written to it.
  const bool quiet = optimize::launchedByMpi() && optimize::startMpi() != 0;
  std::ostream& said = quiet ? silent : messages;
  std::ostream& shown = quiet ? silent : results;
#else
  static const std::string usage = paretoUsage;
  std::ostream& said = messages;
  std::ostream& shown = results;
#endif
  // Comes before the help test, so a command line that cannot be parsed is a usage error even if
  // it contains --help.
  if (!cli::readArguments(app, arguments, "pareto", said)) return cli::exitUsage;
  if (request.help) {
    shown << usage;
    return cli::exitSuccess;
  }
  ChartKind kind = ChartKind::png;
  // Only the answer matters here; kind is worked out again by chartKind when the chart is drawn.
  if (!request.chart.empty() && !chartKindOfFileName(request.chart, kind)) {
    said << "varnoke pareto: --chart " << request.chart
         << ": the file name must end in .svg, .png, .pdf or .html\n"
         << "run 'varnoke pareto --help' for its options\n";
    return cli::exitUsage;
  }
  ProblemDefinition definition;
  if (!cli::readProblem(request.problem, "pareto", said, definition)) return cli::exitFailed;
  // Both files are tried now, so that a missing directory or a lack of permission shows up before
  // the budget is spent and not after it.
  if ((!request.output.empty() && !writable(request.output, said)) ||
      (!request.chart.empty() && !writable(request.chart, said))) {
    return cli::exitFailed;
  }

  ParetoSearch search;
  search.second = secondKinds[request.second];
  search.seed = request.seed;
  search.threads = request.threads;
  search.points = request.points;
  search.stop.maxEvaluations = request.maxEvaluations;
  search.stop.seconds = request.seconds;
  // Captures by reference and is used only while this function runs. Both ways of searching end in
  // it, so they write the same output.
  const auto report = [&](const SweepResult& result) {
    return reportFront(request, definition, result, shown, said);
  };
#ifdef VARNOKE_WITH_MPI
  // Asking for a checkpoint or a resume takes the island path even without mpirun. That path gives
  // the exit status itself, and the interrupt flag below is not set up for it.
  if (optimize::launchedByMpi() || !islandOptions.checkpoint.empty() ||
      !islandOptions.resume.empty()) {
    return runParetoIslands(search, definition, request.problem, islandOptions, said, report);
  }
#endif
  // search keeps a pointer to this flag, so it has to live until paretoFront has returned.
  optimize::InterruptFlag interrupt;
  search.stop.interrupt = &interrupt.flag();
  const SweepResult result = paretoFront(definition.problem, definition.box, search);
  // The front is reported whatever ended the search, so an interrupted run still writes what it
  // found. statusAfter receives both the signal and the status of the writing and settles the exit
  // status from them.
  return optimize::statusAfter(interrupt.signal(), report(result));
}

const cli::Subcommand paretoSubcommand = {
    "pareto", "Trade velocity change against flight time, arrival date or launch speed", runPareto};

}  // namespace varnoke::pareto
