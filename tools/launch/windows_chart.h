// The chart of a window scan: the best objective of each window against the
// departure date, as a picture (Cairo) or a page whose points tell their
// window's trajectory on a click.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "varnoke/launch/windows.h"

namespace varnoke::launch {

// A window and its best, for the chart.
struct ScannedWindow {
  LaunchWindow window;
  SearchResult result;
};

// Draws the chart onto a page of chartWidth by chartHeight.
void drawWindowsChart(cairo_t* cr, const std::vector<ScannedWindow>& windows,
                      const std::string& title, const std::string& unit);

// The page: each window's best as a point, its report (the text of
// varnoke report) shown on a click.
std::string windowsPage(const std::vector<ScannedWindow>& windows,
                        const ProblemDefinition& definition, const std::string& unit);

}  // namespace varnoke::launch
