// The frame of the launch commands' charts: a plotting area with calendar
// dates along the axes that take them, drawn with Cairo.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace varnoke::launch {

// The chart's page, in pixels for PNG and points for SVG and PDF.
constexpr double chartWidth = 1100.0;
constexpr double chartHeight = 820.0;

// Maps the chart's values onto the page: x to the right, y up.
struct ChartFrame {
  double left = 100.0, top = 60.0, right = 830.0, bottom = 730.0;  // the plotting area
  double xLow, xHigh, yLow, yHigh;

  double x(double value) const { return left + (value - xLow) / (xHigh - xLow) * (right - left); }
  double y(double value) const { return bottom - (value - yLow) / (yHigh - yLow) * (bottom - top); }
};

// Ticks on the first days of months, every 1, 2, 3 or 6 months or 1, 2, 5
// or 10 years, the finest step that gives at most `most` in [low, high]
// (MJD2000).
std::vector<double> dateTicks(double low, double high, int most = 8);

// Ticks of a value axis, as the trajectory pictures have them (niceStep).
std::vector<double> valueTicks(double low, double high);

// The frame's box, grid lines and ticks, dated ("2026-09-01") along the
// axes whose dated flag is set, and the axes' titles.
void drawFrame(cairo_t* cr, const ChartFrame& frame, bool xDated, bool yDated,
               const std::string& xTitle, const std::string& yTitle);

// The chart's title above the frame.
void drawChartTitle(cairo_t* cr, const std::string& title);

}  // namespace varnoke::launch
