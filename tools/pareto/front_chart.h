// The chart of a front: a picture drawn with Cairo, or a web page.
#pragma once

#include <iosfwd>
#include <string>

#include "tools/pareto/front_output.h"
#include "varnoke/problems/problem_file.h"

namespace varnoke::pareto {

enum class ChartKind { svg, png, pdf, html };

// The kind that a file name's extension (any case) names; false for any
// other extension.
bool chartKindOfFileName(const std::string& fileName, ChartKind& kind);

// The front's chart: the objective (up) against the second objective
// (across), a logarithmic objective axis where the front spans more than a
// factor of 20, the points joined by the edge of what they dominate, the
// cheapest one marked with its value, and the hypervolume in the title.
// The page (html) draws the same in the browser, shows a point's numbers
// under the pointer and, on a click, the report of its trajectory
// (varnoke report's table), all within the one file.
//
// Returned (function value):
//   false, with the reason in problem, when Cairo or the stream fails
bool drawFrontChart(const ProblemDefinition& definition, const SweepResult& result,
                    const FrontSummary& summary, ChartKind kind, std::ostream& out,
                    std::string& problem);

}  // namespace varnoke::pareto
