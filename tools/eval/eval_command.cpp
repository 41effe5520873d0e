/*
 * Turns the arguments after the word eval into one request and carries it out: usage errors first,
 * then the help text, then the problem, and only then the input. A single evaluator holds the
 * problem and the thread count for the whole run and is handed each source in turn. A failed
 * source or a failed write is remembered for the exit status instead of cutting the run short.
 */
#include "tools/eval/eval_command.h"

#include <CLI/CLI.hpp>
#include <istream>
#include <ostream>

#include "tools/cli/messages.h"
#include "tools/cli/problem_option.h"
#include "tools/cli/sources.h"
#include "tools/cli/thread_count.h"
#include "tools/eval/chunked_evaluator.h"
#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"

namespace varnoke::eval {

// The header's extern declaration gives this const external linkage; without it a const at
// namespace scope would be private to this file.
const char* const evalUsage =
    "usage: varnoke eval [--problem FILE] [--threads N] [FILE...]\n"
    "\n"
    "Prints the objective of the problem (the built-in mission's total\n"
    "velocity change in km/s, or the objective of the problem of --problem)\n"
    "for every decision vector read from the FILEs in turn, or from standard\n"
    "input when no FILE is named or for the FILE \"-\".\n"
    "\n"
    "Input: one vector a line, its numbers separated by white space or\n"
    "commas: 22 for the mission, 4n - 2 for a problem of n bodies, 4n for\n"
    "time-to-distance ('varnoke problem FILE' shows the layout); '#' starts\n"
    "a comment that runs to the end of the line; blank lines are skipped; a\n"
    "line longer than 1048576 characters (1 MiB) is malformed.\n"
    "A FILE named more than once, \"-\" included, is read each time.\n"
    "\n"
    "Output: one line per vector, in input order: the objective with 17\n"
    "significant digits (nan, inf and -inf as such), or \"error\" for a\n"
    "malformed line, which standard error then names with its file and line.\n"
    "The exit status is 1 if any line or file failed, 2 for a usage error.\n"
    "\n"
    "Options:\n"
    "  --problem FILE   the problem of a TOML problem file (docs/problems.md)\n"
    "                   instead of the built-in mission\n"
    "  --threads N      evaluate on N threads, N >= 1 (default: one per CPU\n"
    "                   that the process may use: taskset, CPU quota), and\n"
    "                   one more reads and writes; the output is the same\n"
    "                   for every N\n"
    "  --help           print this text\n";

namespace {

// What the command line asks for.
struct EvalRequest {
  bool help = false;
  unsigned threads = 0;  // 0: not given
  std::string problem;   // empty: the mission
  std::vector<std::string> files;
};

// Declares the command's options on app, to be read into request.
void declareOptions(CLI::App& app, EvalRequest& request) {
  // The help text is evalUsage, written out in full.
  app.set_help_flag();
  // Needs the built-in flag gone first, since CLI11 refuses two options of one name. As a plain
  // flag it lets parsing go on, so a bad option next to --help is still a usage error.
  app.add_flag("-h,--help", request.help);
  // A value that may be missing, so that the message can say what is wrong
  // with it: CLI11 gives an empty one for "--threads" at the end and for
  // "--threads=".
  app.add_option_function<std::string>(
         "--threads",
         [&request](const std::string& count) {
           if (count.empty()) throw CLI::ValidationError("--threads needs a number of threads");
           // 0 is refused like any other bad count, which leaves 0 free to mean that the option
           // was not given. Of repeated options the last one wins: --threads 2 --threads 4 gives
           // 4.
           if (!cli::readThreadCount(count, request.threads)) {
             throw CLI::ValidationError("--threads needs " + cli::threadCountRule() + ", not \"" +
                                        count + "\"");
           }
         })
      ->expected(0, 1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  cli::addProblemOption(app, request.problem);
  app.add_option("FILE", request.files);
}

}  // namespace

int runEval(const std::vector<std::string>& arguments, std::istream& standardInput,
            std::ostream& results, std::ostream& messages) {
  EvalRequest request;
  CLI::App app;
  declareOptions(app, request);
  if (!cli::readArguments(app, arguments, "eval", messages)) return exitUsage;
  // Comes before the problem is read, so that --help works even beside a --problem file that does
  // not load.
  if (request.help) {
    results << evalUsage;
    return exitSuccess;
  }
  ProblemDefinition definition;
  if (!cli::readProblem(request.problem, "eval", messages, definition)) return exitInputFailed;
  ChunkedEvaluator evaluator(definition.problem,
                             request.threads == 0 ? defaultBatchThreads() : request.threads);
  // The unnamed bool is the flag that would end reading early; it is left alone, so a malformed
  // line does not keep later lines or files from being read.
  bool failed = !cli::readSources(request.files, standardInput, "eval", messages,
                                  [&](std::istream& in, const std::string& name, bool&) {
                                    return evaluator.evaluateSource(in, name, results, messages);
                                  });

  // Output may sit in a buffer until now, so a full disk can show up only here; without the flush
  // the command could report success for lost results. A write that failed earlier is caught too,
  // as the stream stays in its failed state.
  if (!results.flush()) {
    messages << "varnoke eval: " << cli::cannotWrite("the results") << '\n';
    failed = true;
  }
  return failed ? exitInputFailed : exitSuccess;
}

const cli::Subcommand evalSubcommand = {"eval", "The objective of decision vectors read as text",
                                        runEval};

}  // namespace varnoke::eval
