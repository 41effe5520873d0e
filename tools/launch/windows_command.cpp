/*
 * Searches the best trajectory for each window of departure dates, prints a line per window and
 * can leave a checkpoint and a chart. runWindows checks the options, loads the problem and hands
 * rank 0's checkpoint text to every rank, so that they agree on which windows are finished. The
 * windows are then worked in rounds of one per rank; each round ends in a gather that fills done,
 * the results by window index, from which rank 0 checkpoints, prints and draws. The ranks must
 * make the same calls to shared and gather in the same order.
 */
#include "tools/launch/windows_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "tools/cli/checked_option.h"
#include "tools/cli/messages.h"
#include "tools/cli/output_file.h"
#include "tools/cli/problem_option.h"
#include "tools/cli/text.h"
#include "tools/cli/thread_count.h"
#include "tools/launch/chart_frame.h"
#include "tools/launch/window_checkpoint.h"
#include "tools/launch/window_ranks.h"
#include "tools/launch/windows_chart.h"
#include "tools/plot/drawing.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/report/detail/formatted.h"

namespace varnoke::launch {

const char* const windowsUsage =
    "usage: varnoke windows --problem FILE --from DATE --to DATE [--width DAYS]\n"
    "                       [--max-evals N] [--seed S] [--threads N]\n"
    "                       [--checkpoint FILE] [-o CHART]\n"
    "\n"
    "The best trajectory of a problem for each window of departure dates: the\n"
    "span from --from to --to in windows of --width days (the last one cut at\n"
    "--to), and for each the search of varnoke optimize on the problem with its\n"
    "departure bound replaced by the window, with the same seed and a budget of\n"
    "--max-evals evaluations each. A window's result is what varnoke optimize\n"
    "gives on a problem file of that departure bound, with the same seed and\n"
    "budget, for any number of threads.\n"
    "\n"
    "Started by mpirun (mpirun -np N varnoke windows ...), the ranks share the\n"
    "windows out, in turn; rank 0 prints, checkpoints and draws, and the lines\n"
    "are the same for any number of ranks.\n"
    "\n"
    "One line per window: its first and last departure (MJD2000), the best\n"
    "objective (nan where none was a number) and the best vector, numbers in\n"
    "the shortest form that reads back as the same double.\n"
    "\n"
    "Options:\n"
    "  --problem FILE  the problem file (docs/problems.md); required\n"
    "  --from DATE   the first departure: MJD2000 days or a date (2030-01-01)\n"
    "  --to DATE     the end of the span\n"
    "  --width DAYS  the width of a window (default 30)\n"
    "  --max-evals N  evaluations per window (default 1000000)\n"
    "  --seed S      the seed of every window's search (default 1)\n"
    "  --threads N   threads for the evaluations (default: one per CPU, shared\n"
    "                among the ranks of a node under mpirun)\n"
    "  --checkpoint FILE  after each window, the windows done, written whole; a\n"
    "                scan started again with the same file and options goes on\n"
    "                from it and ends as the uninterrupted scan would\n"
    "  -o, --output CHART  the best objective against the departure date: .png,\n"
    "                .svg, .pdf, or .html for a page whose points show their\n"
    "                trajectory's report on a click\n"
    "  --help        print this text\n";

namespace {

struct WindowsOptions {
  bool help = false;
  std::string problem, from, to, checkpoint, chart;
  double width = 30.0;
  std::uint64_t maxEvaluations = 1000000;
  std::uint64_t seed = 1;
  // 0 stands for not given; runWindows then takes the ranks' defaultThreads().
  unsigned threads = 0;
};

void declareOptions(CLI::App& app, WindowsOptions& options) {
  // Removes CLI11's own help flag, which would end the parsing with an exception; -h becomes a
  // plain flag and runWindows prints the text itself.
  app.set_help_flag();
  app.add_flag("-h,--help", options.help);
  cli::addProblemOption(app, options.problem);
  app.add_option("--from", options.from);
  app.add_option("--to", options.to);
  cli::addChecked(app, "--width", "a positive number of days", [&options](const std::string& text) {
    return cli::readNumber(text, options.width) && std::isfinite(options.width) &&
           options.width > 0.0;
  });
  cli::addChecked(app, "--max-evals", "a whole number from 1", [&options](const std::string& text) {
    return cli::readCount(text, 1, UINT64_MAX, options.maxEvaluations);
  });
  cli::addChecked(app, "--seed", "a whole number", [&options](const std::string& text) {
    return cli::readCount(text, 0, UINT64_MAX, options.seed);
  });
  cli::addChecked(app, "--threads", cli::threadCountRule(), [&options](const std::string& text) {
    return cli::readThreadCount(text, options.threads);
  });
  app.add_option("--checkpoint", options.checkpoint);
  app.add_option("-o,--output", options.chart);
}

// The separator goes in front of each value after the first, so a result with an empty vector ends
// right after its objective.
std::string windowLine(const ScannedWindow& w) {
  std::string line;
  cli::appendShortest(w.window.first, line);
  line += ' ';
  cli::appendShortest(w.window.last, line);
  line += ' ';
  cli::appendShortest(w.result.objective, line);
  for (double value : w.result.x) {
    line += ' ';
    cli::appendShortest(value, line);
  }
  return line + '\n';
}

// False, with text untouched, when the file can't be opened, which runWindows takes as a scan that
// starts afresh. An empty file gives true and an empty text, with the same effect there.
bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

}  // namespace

int runWindows(const std::vector<std::string>& arguments, std::istream&, std::ostream& results,
               std::ostream& messages) {
  // Under mpirun every rank reads the command line and scans its share of
  // the windows; rank 0 alone speaks, writes and draws.
  const std::unique_ptr<WindowRanks> ranks = windowRanks();
  // A stream without a buffer drops what is written to it, so the code below can write on every
  // rank without asking for the rank each time.
  std::ostream silent(nullptr);
  std::ostream& said = ranks->rank() == 0 ? messages : silent;
  std::ostream& out = ranks->rank() == 0 ? results : silent;
  WindowsOptions options;
  CLI::App app;
  declareOptions(app, options);
  if (!cli::readArguments(app, arguments, "windows", said)) return cli::exitUsage;
  if (options.help) {
    out << windowsUsage;
    return cli::exitSuccess;
  }
  const auto usage = [&](const std::string& why) {
    said << "varnoke windows: " << why << "\nrun 'varnoke windows --help' for its options\n";
    return cli::exitUsage;
  };
  if (options.problem.empty()) return usage("--problem FILE is required");
  if (options.from.empty() || options.to.empty()) return usage("--from and --to are required");
  double from = 0.0, to = 0.0;
  if (!readEpoch(options.from, from)) {
    return usage("--from: \"" + options.from.substr(0, 40) + "\" is no epoch");
  }
  if (!readEpoch(options.to, to)) {
    return usage("--to: \"" + options.to.substr(0, 40) + "\" is no epoch");
  }
  std::vector<LaunchWindow> windows;
  try {
    // A span from 10958 to 11008 at a width of 30 gives 10958-10988 and 10988-11008, the second
    // cut at the end. A reversed or too finely cut span throws, and the reason becomes the usage
    // message.
    windows = launchWindows(from, to, options.width);
  } catch (const std::invalid_argument& e) {
    return usage(e.what());
  }
  plot::FileFormat pictureFormat = plot::FileFormat::png;
  const bool page =
      options.chart.size() > 5 && options.chart.compare(options.chart.size() - 5, 5, ".html") == 0;
  // A wrong ending is found here, before the searches rather than after them. For a page
  // formatOfFileName isn't called, and pictureFormat keeps a value that nothing reads.
  if (!options.chart.empty() && !page && !plot::formatOfFileName(options.chart, pictureFormat)) {
    return usage(options.chart + ": a chart's name must end in .png, .svg, .pdf or .html");
  }

  ProblemDefinition definition;
  if (!cli::readProblem(options.problem, "windows", said, definition)) return cli::exitFailed;
  const std::size_t vectorSize = decisionVectorSize(definition.problem);
  // What a checkpoint must match to be continued. The numbers of threads and ranks are left out,
  // since they don't change the results and a scan may go on with others.
  const ScanIdentity scan{problemFingerprint(definition), from, to, options.width, options.seed,
                          options.maxEvaluations};
  WindowsDone done;
  std::string problem, text;
  const bool resumed =
      !options.checkpoint.empty() && ranks->rank() == 0 && readFile(options.checkpoint, text);
  text = ranks->shared(resumed ? text : std::string());
  // An empty text, from no checkpoint or one not yet written, leaves done empty. The ranks parse
  // the same text, so they accept or refuse it together and none is left waiting in gather.
  if (!text.empty() && !readCheckpoint(text, scan, windows.size(), vectorSize, done, problem)) {
    said << "varnoke windows: checkpoint " << options.checkpoint << ": " << problem << '\n';
    return cli::exitFailed;
  }

  Search search;
  search.seed = options.seed;
  search.threads = options.threads != 0 ? options.threads : ranks->defaultThreads();
  search.stop.maxEvaluations = options.maxEvaluations;
  std::vector<ScannedWindow> scanned;
  const std::size_t size = static_cast<std::size_t>(ranks->size());
  std::vector<std::pair<bool, SearchResult>> round;
  bool written = true;
  // With 7 windows and 3 ranks the rounds start at 0, 3 and 6; in the last, rank 1 gets k = 7,
  // past the end, and has nothing to search. It still calls gather, as does a rank whose window
  // the checkpoint holds, because the ranks meet there once per round.
  for (std::size_t start = 0; start < windows.size(); start += size) {
    const std::size_t k = start + static_cast<std::size_t>(ranks->rank());
    const bool mine = k < windows.size() && done.count(k) == 0;
    ranks->gather(mine, mine ? searchWindow(definition, windows[k], search) : SearchResult{},
                  vectorSize, round);
    if (ranks->rank() != 0) continue;
    bool fresh = false;
    // Slot r of the round belongs to window start + r. An unset flag means that nobody searched it
    // now: done already has it from the checkpoint, or it lies past the end.
    for (std::size_t r = 0; r < round.size(); ++r) {
      if (!round[r].first) continue;
      done[start + r] = round[r].second;
      fresh = true;
    }
    // A round taken wholly from the checkpoint writes nothing. After a failure written stays
    // false: the scan goes on and prints its lines without trying the file again, then ends with
    // exitFailed and no chart.
    if (fresh && !options.checkpoint.empty() && written) {
      written = cli::replaceFile(options.checkpoint, checkpointText(scan, done), problem);
      if (!written) {
        said << "varnoke windows: " << cli::cannotWrite(options.checkpoint) << ": " << problem
             << '\n';
      }
    }
    // By now each of these windows is in done, searched or resumed, so a resumed scan prints all
    // its lines from the start, in date order. The flush shows them as the round ends.
    for (std::size_t w = start; w < std::min(start + size, windows.size()); ++w) {
      scanned.push_back({windows[w], done[w]});
      out << windowLine(scanned.back()) << std::flush;
    }
  }
  if (ranks->rank() != 0) return cli::exitSuccess;
  if (!written) return cli::exitFailed;
  if (options.chart.empty()) return cli::exitSuccess;

  const std::string unit =
      definition.problem.objectiveKind == ObjectiveKind::timeToDistance ? "years" : "km/s";
  if (page) {
    if (cli::replaceFile(options.chart, windowsPage(scanned, definition, unit), problem)) {
      return cli::exitSuccess;
    }
  } else {
    cli::OutputFile file(options.chart);
    const std::string title =
        definition.name + ": the best of each " + formatted("%g", options.width) + "-day window";
    // The chain stops at the first step that fails, with its reason in problem; commit comes last,
    // so a failed drawing is never committed.
    if (file.open(problem) &&
        plot::drawPage(
            pictureFormat, chartWidth, chartHeight,
            [&](cairo_t* cr) { drawWindowsChart(cr, scanned, title, unit); }, file.stream(),
            problem) &&
        file.commit(problem)) {
      return cli::exitSuccess;
    }
  }
  messages << "varnoke windows: " << cli::cannotWrite(options.chart) << ": " << problem << '\n';
  return cli::exitFailed;
}

const cli::Subcommand windowsSubcommand = {
    "windows", "The best trajectory of a problem for each window of departure dates", runWindows};

}  // namespace varnoke::launch
