#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/subcommand.h"

namespace varnoke::launch {

// The help text of `varnoke porkchop`.
extern const char* const porkchopUsage;

// `varnoke porkchop BODY BODY --depart FROM TO --arrive FROM TO ...`: the
// direct transfers of a porkchop grid as a table (text, CSV or JSON
// Lines) on standard output and, with -o, as a chart.
//
// Returned (function value): cli::exitSuccess; cli::exitUsage for a usage
// error (unknown bodies, malformed epochs, spans, steps or levels, a
// chart's unknown extension), with nothing written; cli::exitFailed for a
// problem file that fails or a chart that cannot be written.
int runPorkchop(const std::vector<std::string>& arguments, std::istream& standardInput,
                std::ostream& results, std::ostream& messages);

extern const cli::Subcommand porkchopSubcommand;

}  // namespace varnoke::launch
