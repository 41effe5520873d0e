#include "tools/launch/windows_command.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "tools/cli/checked_option.h"
#include "tools/cli/messages.h"
#include "tools/cli/output_file.h"
#include "tools/cli/problem_option.h"
#include "tools/cli/thread_count.h"
#include "tools/launch/chart_frame.h"
#include "tools/launch/window_checkpoint.h"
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
    "  --threads N   threads for the evaluations (default: one per CPU)\n"
    "  --checkpoint FILE  after each window, the windows done, written whole; a\n"
    "                scan started again with the same file and options goes on\n"
    "                from it and ends as the uninterrupted scan would\n"
    "  -o CHART      the best objective against the departure date: .png, .svg,\n"
    "                .pdf, or .html for a page whose points show their\n"
    "                trajectory's report on a click\n"
    "  --help        print this text\n";

namespace {

struct WindowsOptions {
  bool help = false;
  std::string problem, from, to, checkpoint, chart;
  double width = 30.0;
  std::uint64_t maxEvaluations = 1000000;
  std::uint64_t seed = 1;
  unsigned threads = 0;
};

void declareOptions(CLI::App& app, WindowsOptions& options) {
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

void appendNumber(double value, std::string& text) {
  if (std::isnan(value)) {
    text += "nan";
    return;
  }
  char digits[32];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, end.ptr);
}

std::string windowLine(const ScannedWindow& w) {
  std::string line;
  appendNumber(w.window.first, line);
  line += ' ';
  appendNumber(w.window.last, line);
  line += ' ';
  appendNumber(w.result.objective, line);
  for (double value : w.result.x) {
    line += ' ';
    appendNumber(value, line);
  }
  return line + '\n';
}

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
  WindowsOptions options;
  CLI::App app;
  declareOptions(app, options);
  if (!cli::readArguments(app, arguments, "windows", messages)) return cli::exitUsage;
  if (options.help) {
    results << windowsUsage;
    return cli::exitSuccess;
  }
  const auto usage = [&](const std::string& why) {
    messages << "varnoke windows: " << why << "\nrun 'varnoke windows --help' for its options\n";
    return cli::exitUsage;
  };
  if (options.problem.empty()) return usage("--problem FILE is required");
  if (options.from.empty() || options.to.empty()) return usage("--from and --to are required");
  double from = 0.0, to = 0.0;
  if (!readEpoch(options.from, from))
    return usage("--from: \"" + options.from.substr(0, 40) + "\" is no epoch");
  if (!readEpoch(options.to, to))
    return usage("--to: \"" + options.to.substr(0, 40) + "\" is no epoch");
  std::vector<LaunchWindow> windows;
  try {
    windows = launchWindows(from, to, options.width);
  } catch (const std::invalid_argument& e) {
    return usage(e.what());
  }
  plot::FileFormat pictureFormat = plot::FileFormat::png;
  const bool page =
      options.chart.size() > 5 && options.chart.compare(options.chart.size() - 5, 5, ".html") == 0;
  if (!options.chart.empty() && !page && !plot::formatOfFileName(options.chart, pictureFormat)) {
    return usage(options.chart + ": a chart's name must end in .png, .svg, .pdf or .html");
  }

  ProblemDefinition definition;
  if (!cli::readProblem(options.problem, "windows", messages, definition)) return cli::exitFailed;
  const ScanIdentity scan{problemFingerprint(definition), from, to, options.width, options.seed,
                          options.maxEvaluations};
  WindowsDone done;
  std::string problem, text;
  if (!options.checkpoint.empty() && readFile(options.checkpoint, text) &&
      !readCheckpoint(text, scan, windows.size(), decisionVectorSize(definition.problem), done,
                      problem)) {
    messages << "varnoke windows: checkpoint " << options.checkpoint << ": " << problem << '\n';
    return cli::exitFailed;
  }

  Search search;
  search.seed = options.seed;
  search.threads = options.threads;
  search.stop.maxEvaluations = options.maxEvaluations;
  std::vector<ScannedWindow> scanned;
  for (std::size_t k = 0; k < windows.size(); ++k) {
    if (done.count(k) == 0) {
      done[k] = searchWindow(definition, windows[k], search);
      if (!options.checkpoint.empty() &&
          !cli::replaceFile(options.checkpoint, checkpointText(scan, done), problem)) {
        messages << "varnoke windows: " << cli::cannotWrite(options.checkpoint) << ": " << problem
                 << '\n';
        return cli::exitFailed;
      }
    }
    scanned.push_back({windows[k], done[k]});
    results << windowLine(scanned.back()) << std::flush;
  }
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
