#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/subcommand.h"

namespace varnoke::problem {

// The help text of `varnoke problem`.
extern const char* const problemUsage;

// `varnoke problem [FILE]`: checks a problem file and prints its problem
// (name, objective, sequence, the sections' values) and its decision
// vector's layout, one line per entry: index, name, unit, lower and upper
// bound. Without FILE, the built-in mission.
//
// Given:
//   arguments        the command line after the word problem
// Returned (arguments):
//   results          the description; the help text for --help
//   messages         what is wrong with the file, or a usage error
// Returned (function value):
//   cli::exitSuccess; cli::exitFailed for a file that does not load;
//   cli::exitUsage for a usage error
int runProblem(const std::vector<std::string>& arguments, std::istream& standardInput,
               std::ostream& results, std::ostream& messages);

extern const cli::Subcommand problemSubcommand;

}  // namespace varnoke::problem
