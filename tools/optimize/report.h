#pragma once

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/optimize/optimize_request.h"
#include "varnoke/mission_search/mission_search.h"

namespace varnoke::optimize {

// The status line: best (in the objective's unit), evaluations, their
// rate, seconds, the threads evaluating, budget left.
std::string statusLine(bool hasBest, double best, std::uint64_t evaluations, double seconds,
                       unsigned threads, std::uint64_t budget, const std::string& unit = "km/s");

// A status line that fits a terminal of `columns` columns in one row
// without wrapping (a wrapped line cannot be rewritten in place): its
// fields, separated by two spaces, dropped from the end while it is too
// long, then cut; at most columns - 1 characters, since a character in the
// last column makes some terminals wrap.
std::string fittedStatus(const std::string& line, std::size_t columns);

// The two result lines of varnoke optimize: the best vector as varnoke
// eval reads it (or a comment when there is none: no vector evaluated, or
// none of finite objective), then a comment with its
// objective re-evaluated, the evaluations, the seconds, the seed and what
// ended the run.
std::string resultText(const SearchResult& result, std::uint64_t seed,
                       const std::string& unit = "km/s");

// What varnoke optimize shows and writes as a search goes and when it ends,
// in its single-machine and its island form alike: the --log file, the
// status line on a terminal, the result lines, --output, and the messages
// when one of them cannot be written.
class SearchReporter {
 public:
  // The status line is shown when messages is standard error and that is a
  // terminal; threads is the count the search evaluates on.
  SearchReporter(const OptimizeRequest& request, unsigned threads, std::ostream& messages);

  // Before the search: checks that the --output file can be written and
  // starts the --log file, each if asked for. Returned (function value):
  // false, with a message, when either cannot be written.
  bool openOutputs();

  // An improvement of the best: one log line.
  void improved(std::uint64_t evaluations, double seconds, double best);

  // After every step: the log flushed, the status line updated now and then.
  void stepped(bool hasBest, double best, std::uint64_t evaluations, double seconds);

  // The end: the last status line, the result lines to results and to
  // --output. Returned (function value): cli::exitSuccess, or
  // cli::exitFailed, with a message, when the result, the log or the
  // output could not be written, or when no evaluated vector had a finite
  // objective.
  int finish(const SearchResult& result, std::ostream& results);

 private:
  void fail(const std::string& why);
  void showStatus(bool hasBest, double best, std::uint64_t evaluations, double seconds);

  const OptimizeRequest& request_;
  unsigned threads_;
  std::ostream& messages_;
  bool status_;
  double lastStatus_ = -1.0;
  std::ofstream log_;
  bool logFailed_ = false;
  bool failed_ = false;
};

}  // namespace varnoke::optimize
