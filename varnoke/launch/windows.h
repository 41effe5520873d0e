// Launch-window scans: the best trajectory of a problem for each window of
// departure dates over a span of years.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "varnoke/mission_search/mission_search.h"
#include "varnoke/problems/problem_file.h"

namespace varnoke {

// A window of departure epochs (MJD2000), first < last.
struct LaunchWindow {
  double first;
  double last;
};

// The most windows of a scan.
constexpr std::size_t maxWindows = 100000;

// The windows over [from, to], `width` days each: [from, from + width],
// [from + width, from + 2 width], ..., the last one cut at to.
// Throws std::invalid_argument, saying which, for bounds or a width that
// are not finite, to not after from, a width that is not positive, or more
// than maxWindows windows.
std::vector<LaunchWindow> launchWindows(double from, double to, double width);

// The problem with its departure bound (the first entry of the box)
// replaced by the window: the box that the window's search covers, the
// same one a problem file with that departure bound poses.
ProblemDefinition narrowedToWindow(const ProblemDefinition& definition, const LaunchWindow& window);

// The search of one window: optimizeProblem on the narrowed problem, with
// the search's seed, threads and stop conditions, the same result as
// `varnoke optimize --problem` on a file of that departure bound and the
// same seed and budget, on any number of threads.
SearchResult searchWindow(const ProblemDefinition& definition, const LaunchWindow& window,
                          const Search& search);

}  // namespace varnoke
