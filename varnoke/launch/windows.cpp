/*
 * Cuts a span of departure epochs into consecutive windows and searches a problem within one of
 * them. A window from launchWindows goes to searchWindow, which has optimizeProblem run on a
 * narrowed copy of the definition.
 */
#include "varnoke/launch/windows.h"

#include <cmath>
#include <stdexcept>

namespace varnoke {

std::vector<LaunchWindow> launchWindows(double from, double to, double width) {
  if (!std::isfinite(from) || !std::isfinite(to)) {
    throw std::invalid_argument("a span's epochs must be finite");
  }
  if (!(to > from)) throw std::invalid_argument("a span must end after it starts");
  if (!std::isfinite(width) || !(width > 0.0)) {
    throw std::invalid_argument("a window's width must be a positive number of days");
  }
  // An overflowing span or quotient is infinite, fails this comparison and is refused before the
  // loop starts.
  if (!((to - from) / width < static_cast<double>(maxWindows))) {
    throw std::invalid_argument("the span holds more than " + std::to_string(maxWindows) +
                                " windows of that width");
  }
  std::vector<LaunchWindow> windows;
  for (std::size_t k = 0;; ++k) {
    // Multiplying by k keeps rounding from adding up, and a full window's end is the same
    // expression as the next one's start, so no gap opens.
    const double first = from + width * static_cast<double>(k);
    if (!(first < to)) break;
    windows.push_back({first, std::fmin(from + width * static_cast<double>(k + 1), to)});
  }
  return windows;
}

ProblemDefinition narrowedToWindow(const ProblemDefinition& definition,
                                   const LaunchWindow& window) {
  ProblemDefinition narrowed = definition;
  narrowed.box.lower[0] = window.first;
  narrowed.box.upper[0] = window.last;
  return narrowed;
}

SearchResult searchWindow(const ProblemDefinition& definition, const LaunchWindow& window,
                          const Search& search) {
  return optimizeProblem(narrowedToWindow(definition, window), search);
}

}  // namespace varnoke
