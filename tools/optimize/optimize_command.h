#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/subcommand.h"

namespace varnoke::optimize {

// The help text of `varnoke optimize`.
extern const char* const optimizeUsage;

// `varnoke optimize [--seed S] [--max-evals N] [--target F] [--time SECONDS]
// [--threads T] [--output FILE] [--log FILE]`: minimises the mission's
// objective over its standard search box with the retry optimiser, until
// the first of the budget, the target and the time limit, or an interrupt
// (SIGINT, SIGTERM or SIGHUP, which then stops the run cleanly).
//
// Given:
//   arguments        the command line after the word optimize
// Returned (arguments):
//   results          the best vector as one line that varnoke eval reads,
//                    then a comment line with its objective (re-evaluated),
//                    the evaluations, the seconds and why the run ended; the
//                    help text for --help
//   messages         usage errors and failures; while running, one status
//                    line updated in place, when messages is standard error
//                    and that is a terminal
// Returned (function value):
//   cli::exitSuccess, also when interrupted; cli::exitFailed when the log
//   or the output cannot be written; cli::exitUsage for a usage error
//
// --output writes the same two lines to FILE through a temporary file that
// is renamed over it, so FILE is never half-written. --log writes one line
// per improvement of the best: evaluations, seconds, value.
int runOptimize(const std::vector<std::string>& arguments, std::istream& standardInput,
                std::ostream& results, std::ostream& messages);

// runOptimize as the varnoke program's subcommand optimize.
extern const cli::Subcommand optimizeSubcommand;

}  // namespace varnoke::optimize
