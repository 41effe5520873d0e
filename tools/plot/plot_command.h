#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/cli/subcommand.h"

namespace varnoke::plot {

// The help text of `varnoke plot`.
extern const char* const plotUsage;

// `varnoke plot [-o FILE] [--view top|side] [--line N] [VECTOR-FILE]`: the
// mission's trajectory of one decision vector (the first of the file or of
// standard input, or the one on line N) drawn into FILE, SVG, PNG or PDF
// by its extension (default trajectory.png), or written as the 3-D page
// for .html or .htm.
//
// Returned (function value): cli::exitSuccess; cli::exitFailed for a
// malformed line, no vector, an objective that is not finite or a file
// that cannot be written (FILE is then left as it was); cli::exitUsage for
// a usage error, an unknown extension included.
int runPlot(const std::vector<std::string>& arguments, std::istream& standardInput,
            std::ostream& results, std::ostream& messages);

extern const cli::Subcommand plotSubcommand;

}  // namespace varnoke::plot
