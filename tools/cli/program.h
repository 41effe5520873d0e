// The varnoke program: its own options and the choice of subcommand.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/subcommand.h"

namespace varnoke::cli {

// `varnoke --help`, `varnoke --version` or `varnoke NAME ARGUMENTS...`.
//
// Given:
//   arguments        the command line after the program's name
//   version          the project's version number
//   subcommands      the subcommands, in the order --help lists them
//   standardInput    the stream that "-" names
// Returned (arguments):
//   results          the help text, the version line, or what the
//                    subcommand prints
//   messages         usage errors and whatever the subcommand reports
// Returned (function value):
//   the subcommand's exit status; exitSuccess for --help and --version;
//   exitUsage for no subcommand, an unknown one or an unknown option
int runProgram(const std::vector<std::string>& arguments, const std::string& version,
               const std::vector<Subcommand>& subcommands, std::istream& standardInput,
               std::ostream& results, std::ostream& messages);

}  // namespace varnoke::cli
