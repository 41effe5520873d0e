#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/subcommand.h"

namespace varnoke::pareto {

// The help text of `varnoke pareto`.
extern const char* const paretoUsage;

// `varnoke pareto [--problem FILE] [--second KIND] [--seed S] [--max-evals N]
// ...`: the front of the problem's objective (the mission's by default)
// against a second objective, by paretoFront (varnoke/pareto_search), until
// the budget, the time limit or an interrupt (SIGINT, SIGTERM or SIGHUP,
// which stops it cleanly with the front so far).
//
// Given:
//   arguments        the command line after the word pareto
// Returned (arguments):
//   results          the front in the form --format asks for (frontText);
//                    the help text for --help
//   messages         usage errors and failures; for the CSV form the
//                    summary line (hypervolume, reference point, ...)
// Returned (function value):
//   cli::exitSuccess, also when interrupted (then 128 + the signal's number);
//   cli::exitFailed when the problem cannot be read or an output cannot be
//   written; cli::exitUsage for a usage error
int runPareto(const std::vector<std::string>& arguments, std::istream& standardInput,
              std::ostream& results, std::ostream& messages);

// runPareto as the varnoke program's subcommand pareto.
extern const cli::Subcommand paretoSubcommand;

}  // namespace varnoke::pareto
