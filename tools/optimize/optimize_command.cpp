/*
 * Runs one search from a command line. The options are read into an OptimizeRequest and the
 * problem into a definition; the request's limits then go into a Search, whose observers feed a
 * SearchReporter that writes the log, the status line and the result. In a build with MPI, a
 * launcher, a checkpoint or a resume sends the same request to runIslands instead. The order
 * counts: outputs are opened before the search, and the signal is read after the result is
 * reported.
 */
#include "tools/optimize/optimize_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "tools/cli/checked_option.h"
#include "tools/cli/problem_option.h"
#include "tools/cli/thread_count.h"
#include "tools/optimize/interrupt_flag.h"
#include "tools/optimize/optimize_request.h"
#include "tools/optimize/report.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/parallel/cpus.h"
#ifdef VARNOKE_WITH_MPI
#include "tools/optimize/islands_command.h"
#endif

namespace varnoke::optimize {

// The defaults quoted here repeat the initialisers of OptimizeRequest (seed 1, 50000000
// evaluations), so the two must change together.
const char* const optimizeUsage =
    "usage: varnoke optimize [--problem FILE] [--seed S] [--max-evals N] [--target F]\n"
    "                        [--time SECONDS] [--threads T] [--output FILE] [--log FILE]\n"
    "\n"
    "Searches the problem's box (the built-in mission's standard box, or the\n"
    "box of the problem of --problem) for the decision vector of the lowest\n"
    "objective, until the first of: N evaluations, a best value of at most F\n"
    "(km/s; years for time-to-distance), SECONDS of wall time, or Ctrl-C,\n"
    "SIGTERM or a hang-up (which stop cleanly).\n"
    "The same seed gives the same result on any number of threads.\n"
    "\n"
    "Output: the best vector as one line of numbers (22 for the mission, as\n"
    "many as the problem's vector has) that 'varnoke eval' reads, then a\n"
    "comment line with its objective (re-evaluated), the evaluations, the\n"
    "seconds and what ended the run. On a terminal, standard error shows one\n"
    "status line while it runs.\n"
    "\n"
    "Exit status: 0 when the run ended by N, F or SECONDS; after Ctrl-C,\n"
    "SIGTERM or a hang-up, with the best still printed and written, 128 + the\n"
    "signal's number, as the shell counts (130, 143, 129); 1 when an output\n"
    "could not be written or no objective was finite; 2 for a usage error.\n"
    "\n"
    "Options:\n"
    "  --problem FILE    the problem of a TOML problem file (docs/problems.md)\n"
    "                    and its box instead of the built-in mission\n"
    "  --seed S          seed of the search, a whole number >= 0 (default 1)\n"
    "  --max-evals N     evaluation budget, exactly, N >= 1 (default 50000000)\n"
    "  --target F        stop once the best is at most F (the objective's unit)\n"
    "  --time SECONDS    stop after this much wall time, > 0\n"
    "  --threads T       evaluate on T threads, T >= 1 (default: one per CPU\n"
    "                    that the process may use: taskset, CPU quota; on a\n"
    "                    busy machine fewer, as many as the cores it can expect)\n"
    "  --output FILE     also write the two output lines to FILE, replaced\n"
    "                    whole, never half-written\n"
    "  --log FILE        write one line per improvement of the best:\n"
    "                    evaluations, seconds, best (the objective's unit)\n"
    "  --help            print this text\n";

namespace {

// The options write straight into request through references, so it must outlive the parsing of
// app. An option that is not given leaves its field's initialiser, which is how an infinite target
// or time comes to mean no limit.
void declareOptions(CLI::App& app, OptimizeRequest& request) {
  using cli::addChecked;
  using cli::readCount;
  using cli::readNumber;
  // The help text is optimizeUsage, written out in full.
  app.set_help_flag();
  // With CLI11's own help flag removed, the name is free for a plain flag: parsing returns
  // normally and runOptimize prints the text to its own stream.
  app.add_flag("-h,--help", request.help);
  // The rule's words go into the message when the reader returns false: --seed -1 gives "--seed
  // needs a whole number >= 0".
  addChecked(app, "--seed", "a whole number >= 0", [&request](const std::string& text) {
    return readCount(text, 0, UINT64_MAX, request.seed);
  });
  addChecked(app, "--max-evals", "a whole number of evaluations, at least 1",
             [&request](const std::string& text) {
               return readCount(text, 1, UINT64_MAX, request.maxEvaluations);
             });
  addChecked(app, "--target", "a finite number (km/s)", [&request](const std::string& text) {
    return readNumber(text, request.target) && std::isfinite(request.target);
  });
  // NaN fails the comparison with 0 and infinity the last test, so no limit is had only by leaving
  // the option out.
  addChecked(app, "--time", "a number of seconds above 0", [&request](const std::string& text) {
    return readNumber(text, request.seconds) && request.seconds > 0.0 &&
           std::isfinite(request.seconds);
  });
  // 0 must stay refused, as runOptimize takes threads == 0 to mean that the option was not given.
  addChecked(app, "--threads", cli::threadCountRule(), [&request](const std::string& text) {
    return cli::readThreadCount(text, request.threads);
  });
  app.add_option("--output", request.output);
  app.add_option("--log", request.log);
  cli::addProblemOption(app, request.problem);
}

}  // namespace

int runOptimize(const std::vector<std::string>& arguments, std::istream&, std::ostream& results,
                std::ostream& messages) {
  OptimizeRequest request;
  CLI::App app;
  declareOptions(app, request);
#ifdef VARNOKE_WITH_MPI
  IslandOptions islandOptions;
  declareIslandOptions(app, islandOptions);
  static const std::string usage = std::string(optimizeUsage) + islandUsage("optimize");
  // Started by mpirun, every rank reads the command line; rank 0 alone
  // speaks.
  std::ostream silent(nullptr);
  // MPI is started here only under a launcher, and before the arguments are read, so that the rank
  // is known before the first message. A stream without a buffer drops what is written to it,
  // which silences the other ranks.
  const bool quiet = launchedByMpi() && startMpi() != 0;
  std::ostream& said = quiet ? silent : messages;
  if (!cli::readArguments(app, arguments, "optimize", said)) return cli::exitUsage;
  // Reached only if the whole line was accepted: one that readArguments refuses is a usage error
  // even with --help in it.
  if (request.help) {
    (quiet ? silent : results) << usage;
    return cli::exitSuccess;
  }
  ProblemDefinition definition;
  if (!cli::readProblem(request.problem, "optimize", said, definition)) return cli::exitFailed;
  // Only the problem tells the unit, and runIslands takes the request as const, so it is set
  // before the branch.
  if (definition.problem.objectiveKind == ObjectiveKind::timeToDistance) request.unit = "years";
  if (launchedByMpi() || !islandOptions.checkpoint.empty() || !islandOptions.resume.empty()) {
    return runIslands(request, definition, islandOptions, quiet ? silent : results, said);
  }
#else
  if (!cli::readArguments(app, arguments, "optimize", messages)) {
    return cli::exitUsage;
  }
  if (request.help) {
    results << optimizeUsage;
    return cli::exitSuccess;
  }
  ProblemDefinition definition;
  if (!cli::readProblem(request.problem, "optimize", messages, definition)) {
    return cli::exitFailed;
  }
  if (definition.problem.objectiveKind == ObjectiveKind::timeToDistance) request.unit = "years";
#endif

  // Without --threads, the cores that the steps can expect to get on this
  // machine now: all of them on a quiet one.
  const unsigned threads =
      request.threads != 0 ? request.threads : lockstepThreads(availableCpus(), othersRunnable());
  SearchReporter reporter(request, threads, messages);
  if (!reporter.openOutputs()) return cli::exitFailed;

  // Must live until the return: the search holds a pointer to its flag, and its signal is read
  // last.
  InterruptFlag interrupt;
  Search search;
  search.seed = request.seed;
  search.threads = threads;
  search.stop.maxEvaluations = request.maxEvaluations;
  search.stop.target = request.target;
  search.stop.seconds = request.seconds;
  search.stop.interrupt = &interrupt.flag();
  RunObservers observers;
  observers.improved = [&](const Found& found, double seconds) {
    reporter.improved(found.evaluation, seconds, found.value);
  };
  observers.stepped = [&](const RetryOptimizer& o, double seconds) {
    reporter.stepped(o.hasBest(), o.bestValue(), o.evaluations(), seconds);
  };
  const int status = reporter.finish(optimizeProblem(definition, search, observers), results);
  // By the help text a signal gives 128 + its number: SIGINT, number 2, ends as 130.
  return statusAfter(interrupt.signal(), status);
}

// A const at namespace scope is private to its file unless first declared extern, so the header
// must stay included for other files to link to this and to optimizeUsage.
const cli::Subcommand optimizeSubcommand = {
    "optimize", "Search the problem's box for the lowest objective", runOptimize};

}  // namespace varnoke::optimize
