#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/subcommand.h"

namespace varnoke::report {

// The help text of `varnoke report`.
extern const char* const reportUsage;

// `varnoke report [--format text|json|csv] [-o FILE] [FILE...]`: what the
// mission's trajectory of every decision vector of the named files (or of
// standard input) is, read as varnoke eval reads them.
//
// Given:
//   arguments        the command line after the word report
//   standardInput    the stream that "-" names
// Returned (arguments):
//   results          the reports, in input order, when no -o FILE is given;
//                    the help text for --help
//   messages         one line per malformed line, unreadable source,
//                    vector without a finite objective or failed write
// Returned (function value):
//   cli::exitSuccess; cli::exitFailed if anything failed (with -o, FILE is
//   then not written at all); cli::exitUsage for a usage error
int runReport(const std::vector<std::string>& arguments, std::istream& standardInput,
              std::ostream& results, std::ostream& messages);

extern const cli::Subcommand reportSubcommand;

}  // namespace varnoke::report
