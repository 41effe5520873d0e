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

// The windows of a span of departure epochs.
//
// Given:
//   from    first epoch of the span (MJD2000, days)
//   to      last epoch (MJD2000, days), > from
//   width   length of each window (days), > 0
// Returned (function value):
//           [from, from + width], [from + width, from + 2 width], ..., the
//           last one cut at to
//
// Out of domain: throws std::invalid_argument, saying which, for bounds or a
// width that are not finite, to not after from, a width that is not
// positive, or more than maxWindows windows.
std::vector<LaunchWindow> launchWindows(double from, double to, double width);

// The problem with its departure bound replaced by the window.
//
// Given:
//   definition   the problem; its box not empty
//   window       the departure epochs (MJD2000, days)
// Returned (function value):
//                the problem with the first entry of its box set to the
//                window: the same one a problem file with that departure
//                bound poses
//
// Out of domain: nothing is checked; an empty box is undefined behaviour.
ProblemDefinition narrowedToWindow(const ProblemDefinition& definition, const LaunchWindow& window);

// The search of one window: optimizeProblem on narrowedToWindow's problem.
//
// Given:
//   definition   the problem
//   window       the departure epochs (MJD2000, days)
//   search       seed, threads and stop conditions
// Returned (function value):
//                the same result as `varnoke optimize --problem` on a file
//                of that departure bound and the same seed and budget, on
//                any number of threads
//
// Out of domain: throws what optimizeProblem throws.
SearchResult searchWindow(const ProblemDefinition& definition, const LaunchWindow& window,
                          const Search& search);

}  // namespace varnoke
