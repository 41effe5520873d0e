#include "tools/eval/eval_command.h"

#include <climits>
#include <fstream>
#include <istream>
#include <ostream>

#include "batch/evaluate_many.h"
#include "mission/mission.h"
#include "tools/eval/chunked_evaluator.h"

namespace varnoke::eval {

const char* const evalUsage =
    "usage: varnoke eval [--threads N] [FILE...]\n"
    "\n"
    "Prints the mission's total velocity change (km/s) for every decision\n"
    "vector read from the FILEs in turn, or from standard input when no FILE\n"
    "is named or for the FILE \"-\".\n"
    "\n"
    "Input: one vector a line, 22 numbers separated by white space or commas;\n"
    "'#' starts a comment that runs to the end of the line; blank lines are\n"
    "skipped.\n"
    "\n"
    "Output: one line per vector, in input order: the objective with 17\n"
    "significant digits (nan, inf and -inf as such), or \"error\" for a\n"
    "malformed line, which standard error then names with its file and line.\n"
    "The exit status is 1 if any line or file failed, 2 for a usage error.\n"
    "\n"
    "Options:\n"
    "  --threads N   evaluate on N threads, N >= 1 (default: one per core);\n"
    "                the output is the same for every N\n"
    "  --help        print this text\n";

namespace {

// What the command line asks for.
struct EvalRequest {
  bool help = false;
  unsigned threads = 0;  // 0: not given
  std::vector<std::string> files;
};

// A thread count as written: decimal digits only, at least 1.
bool readThreadCount(const std::string& text, unsigned& threads) {
  if (text.empty()) return false;
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > UINT_MAX) return false;
  }
  if (value == 0) return false;
  threads = static_cast<unsigned>(value);
  return true;
}

const std::string threadsOption = "--threads";

// Reads the command line; false with the reason for a usage error.
bool readRequest(const std::vector<std::string>& arguments, EvalRequest& request,
                 std::string& problem) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      request.files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      request.help = true;
    } else if (argument == threadsOption || argument.rfind(threadsOption + '=', 0) == 0) {
      const bool joined = argument != threadsOption;  // --threads=N
      if (!joined && i + 1 == arguments.size()) {
        problem = "--threads needs a number of threads";
        return false;
      }
      const std::string count = joined ? argument.substr(threadsOption.size() + 1) : arguments[++i];
      if (!readThreadCount(count, request.threads)) {
        problem = "--threads needs a whole number of threads, at least 1, not \"" + count + "\"";
        return false;
      }
    } else {
      problem = "unknown option " + argument;
      return false;
    }
  }
  return true;
}

}  // namespace

int runEval(const std::vector<std::string>& arguments, std::istream& standardInput,
            std::ostream& results, std::ostream& messages) {
  EvalRequest request;
  std::string problem;
  if (!readRequest(arguments, request, problem)) {
    messages << "varnoke eval: " << problem << "\n\n" << evalUsage;
    return exitUsage;
  }
  if (request.help) {
    results << evalUsage;
    return exitSuccess;
  }
  if (request.files.empty()) request.files.push_back("-");

  ChunkedEvaluator evaluator(request.threads == 0 ? defaultBatchThreads() : request.threads);
  bool failed = false;
  for (const std::string& file : request.files) {
    const bool isStandardInput = file == "-";
    const std::string name = isStandardInput ? "<stdin>" : file;
    std::ifstream opened;
    if (!isStandardInput) opened.open(file);
    std::istream& in = isStandardInput ? standardInput : opened;
    if (!in) {
      messages << "varnoke eval: cannot read " << name << '\n';
      failed = true;
      continue;
    }
    if (!evaluator.evaluateSource(in, name, results, messages)) failed = true;
    if (in.bad()) {
      messages << "varnoke eval: read error in " << name << '\n';
      failed = true;
    }
  }

  if (!results.flush()) {
    messages << "varnoke eval: cannot write the results\n";
    failed = true;
  }
  return failed ? exitInputFailed : exitSuccess;
}

}  // namespace varnoke::eval
