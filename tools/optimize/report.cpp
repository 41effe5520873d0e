/*
 * Turns the progress and the end of a search into text: a log file, a status line redrawn in
 * place, and the result lines. A SearchReporter is driven in order: openOutputs before the search,
 * improved and stepped while it runs, finish once at the end. Write errors met on the way are only
 * remembered, in logFailed_ and failed_, and finish turns them into messages and the exit status.
 */
#include "tools/optimize/report.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <iostream>
#include <ostream>

#include "tools/cli/output_file.h"
#include "tools/cli/subcommand.h"
#include "tools/cli/text.h"
#include "varnoke/report/detail/formatted.h"

namespace varnoke::optimize {

std::string statusLine(bool hasBest, double best, std::uint64_t evaluations, double seconds,
                       unsigned threads, std::uint64_t budget, const std::string& unit) {
  const double made = static_cast<double>(evaluations);
  // Subtracted as doubles, so that a count past the budget shows as a negative rest instead of
  // wrapping round as an unsigned difference would.
  const double left = static_cast<double>(budget) - made;
  // For 2,500,000 evaluations of a budget of 10,000,000 in 5 s the line says 2.50M, 500k/s and
  // left 7.50M. At zero seconds the rate is given as 0 rather than divided, and without a best the
  // number prints as nan.
  return formatted("best %.6f %s  evaluations %.2fM  %.0fk/s  %.1f s  %u thread%s  left %.2fM",
                   hasBest ? best : std::nan(""), unit.c_str(), made / 1e6,
                   seconds > 0.0 ? made / seconds / 1e3 : 0.0, seconds, threads,
                   threads == 1 ? "" : "s", left / 1e6);
}

std::string fittedStatus(const std::string& line, std::size_t columns) {
  const std::size_t room = columns > 1 ? columns - 1 : 0;
  std::string fitted = line;
  // Each pass erases from the last double space on: "ab  cd  ef" (10 characters) in 8 columns has
  // room for 7 and becomes "ab  cd". With no separator left, or only one at the very start, the
  // line is cut instead, so the loop ends.
  while (fitted.size() > room) {
    const std::size_t lastField = fitted.rfind("  ");
    if (lastField == std::string::npos || lastField == 0) return fitted.substr(0, room);
    fitted.erase(lastField);
  }
  return fitted;
}

namespace {

// The width of the terminal that standard error is, asked anew each time so
// that a resized window is followed; 80 where it does not say.
std::size_t terminalColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

std::string resultText(const SearchResult& result, std::uint64_t seed, const std::string& unit) {
  std::string text;
  if (!result.x.empty()) {
    for (std::size_t i = 0; i < result.x.size(); ++i) {
      if (i > 0) text += ' ';
      cli::appendObjective(result.x[i], text);
    }
    text += "\n# objective ";
    cli::appendObjective(result.objective, text);
  } else {
    text += result.evaluations == 0 ? "# no vector evaluated" : "# no vector of finite objective";
    text += "\n# objective nan";
  }
  text += " " + unit + " (re-evaluated); " + std::to_string(result.evaluations) + " evaluations; " +
          formatted("%.1f", result.seconds) + " s; seed " + std::to_string(seed) +
          "; stopped: " + stopReasonName(result.stopped) + '\n';
  return text;
}

// Keeps a reference to request, which must therefore outlive the reporter. The status line needs
// messages to be the std::cerr object itself: a string stream or a file gets no escape sequences.
SearchReporter::SearchReporter(const OptimizeRequest& request, unsigned threads,
                               std::ostream& messages)
    : request_(request),
      threads_(threads),
      messages_(messages),
      status_(&messages == &std::cerr && isatty(STDERR_FILENO) == 1) {}

void SearchReporter::fail(const std::string& why) {
  messages_ << "varnoke optimize: " << why << '\n';
  failed_ = true;
}

bool SearchReporter::openOutputs() {
  if (!request_.output.empty()) {
    // Only looked at: the file itself is written at the end.
    cli::OutputFile output(request_.output);
    std::string problem;
    if (!output.open(problem)) {
      fail("cannot write " + request_.output + ": " + problem);
      return false;
    }
  }
  if (request_.log.empty()) return true;
  log_.open(request_.log, std::ios::trunc);
  log_ << "# evaluations seconds best (" << request_.unit << ")\n";
  // A stream that failed to open stays failed through the write, so this one test covers both the
  // opening and the header line.
  if (log_.flush()) return true;
  fail("cannot write the log " + request_.log);
  return false;
}

void SearchReporter::improved(std::uint64_t evaluations, double seconds, double best) {
  if (!log_.is_open()) return;
  log_ << evaluations << ' ' << formatted("%.3f", seconds) << ' ' << formatted("%.17g", best)
       << '\n';
}

void SearchReporter::stepped(bool hasBest, double best, std::uint64_t evaluations, double seconds) {
  // Remembered here and told once by finish, instead of a message at every step.
  if (log_.is_open() && !log_.flush()) logFailed_ = true;
  // lastStatus_ starts at -1, so the first step shows a line even at 0 s; after that, lines are at
  // least 0.2 s apart.
  if (status_ && seconds - lastStatus_ >= 0.2) {
    showStatus(hasBest, best, evaluations, seconds);
    messages_ << std::flush;
    lastStatus_ = seconds;
  }
}

void SearchReporter::showStatus(bool hasBest, double best, std::uint64_t evaluations,
                                double seconds) {
  const std::string line = statusLine(hasBest, best, evaluations, seconds, threads_,
                                      request_.maxEvaluations, request_.unit);
  // Back to the start of the row, the line, the rest of the row cleared.
  messages_ << '\r' << fittedStatus(line, terminalColumns()) << "\x1b[K";
}

int SearchReporter::finish(const SearchResult& result, std::ostream& results) {
  // The status line goes: the result lines say it all.
  if (status_) messages_ << "\r\x1b[K" << std::flush;
  const std::string text = resultText(result, request_.seed, request_.unit);
  results << text << std::flush;
  if (!results) fail("cannot write the result");
  if (logFailed_ || (log_.is_open() && !log_.flush())) fail("cannot write the log " + request_.log);
  // A run without any evaluation is not a failure here. Each check goes on to the next, so one run
  // can report several failures and still write what it can.
  if (result.evaluations > 0 && !std::isfinite(result.objective)) {
    fail("no finite objective in " + std::to_string(result.evaluations) +
         " evaluations: the objective is not defined where the search went in the box");
  }
  std::string problem;
  if (!request_.output.empty() && !cli::replaceFile(request_.output, text, problem)) {
    fail("cannot write " + request_.output + ": " + problem);
  }
  return failed_ ? cli::exitFailed : cli::exitSuccess;
}

}  // namespace varnoke::optimize
