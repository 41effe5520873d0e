#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/subcommand.h"

namespace varnoke::eval {

// The help text of `varnoke eval`.
extern const char* const evalUsage;

// Exit statuses of the command.
constexpr int exitSuccess = cli::exitSuccess;
constexpr int exitInputFailed = cli::exitFailed;  // a malformed line, an unreadable file, a failed
                                                  // write, no memory or no thread
constexpr int exitUsage = cli::exitUsage;  // an unknown option, a thread count that is no count

// `varnoke eval [--problem FILE] [--threads N] [FILE...]`: the mission's
// objective (or that of the problem file's problem) for every decision
// vector of the named files, in order, or of standard input when none (or
// "-") is named, evaluated on N threads (by default one per CPU the process may use). A problem
// file that does not load is told on messages and fails the command before
// anything is read or written.
//
// Given:
//   arguments        the command line after the word eval
//   standardInput    the stream that "-" names
// Returned (arguments):
//   results          one line per vector, in input order: the objective as
//                    appendObjective writes it, or "error" for a malformed
//                    line; the help text for --help. The same text for any
//                    number of threads
//   messages         one line per malformed line ("FILE:LINE: why", with
//                    "<stdin>" for standard input), unreadable file or
//                    usage error
// Returned (function value):
//                    one of the exit statuses above; the other lines are
//                    evaluated whatever fails
//
// The standard allocation failure and std::system_error (no thread could
// be started) pass through.
int runEval(const std::vector<std::string>& arguments, std::istream& standardInput,
            std::ostream& results, std::ostream& messages);

// runEval as the varnoke program's subcommand eval.
extern const cli::Subcommand evalSubcommand;

}  // namespace varnoke::eval
