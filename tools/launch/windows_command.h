#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/subcommand.h"

namespace varnoke::launch {

// The help text of `varnoke windows`.
extern const char* const windowsUsage;

// `varnoke windows --problem F --from D --to D --width DAYS --max-evals N
// --seed S ...`: the best trajectory of the problem for each window of
// departure dates, one line per window, and with -o its chart.
//
// Returned (function value): cli::exitSuccess; cli::exitUsage for a usage
// error, with nothing done; cli::exitFailed for a problem file, checkpoint
// or chart that fails.
int runWindows(const std::vector<std::string>& arguments, std::istream& standardInput,
               std::ostream& results, std::ostream& messages);

extern const cli::Subcommand windowsSubcommand;

}  // namespace varnoke::launch
