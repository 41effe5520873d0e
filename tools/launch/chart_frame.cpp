/*
 * Draws the frame of a chart with cairo: grid lines with their labels, the box, the axis titles
 * and the chart title. Each axis holds either dates or plain values, and that choice picks both
 * how its ticks are placed and how they are written. Ticks stay in the units of the data until the
 * frame's x and y turn them into positions on the page.
 */
#include "tools/launch/chart_frame.h"

#include <cmath>

#include "tools/plot/drawing.h"
#include "tools/plot/layout.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/report/detail/formatted.h"

namespace varnoke::launch {

namespace {

constexpr Colour gridColour{0.88, 0.88, 0.90};

// Year and month (1 to 12) of an epoch.
void yearAndMonth(double mjd2000, long long& year, int& month) {
  const std::string date = calendarDate(mjd2000);
  // The search starts at 1 so that the minus sign of a negative year is not taken for the dash
  // after the year. The date must not be empty, which dateTicks checks first.
  const std::size_t dash = date.find('-', 1);
  year = std::stoll(date.substr(0, dash));
  month = std::stoi(date.substr(dash + 1, 2));
}

std::string tickLabel(double value, bool dated) {
  return dated ? calendarDate(value).substr(0, 10) : plot::tickText(value);
}

}  // namespace

// Tries steps from one month to ten years and returns the first set of ticks that has at most the
// allowed number. The result is empty for a NaN or reversed range, for ends without a calendar
// date, and where no step is coarse enough.
std::vector<double> dateTicks(double low, double high, int most) {
  if (!(high > low) || calendarDate(low).empty() || calendarDate(high).empty()) return {};
  long long year;
  int month;
  yearAndMonth(low, year, month);
  for (int step : {1, 2, 3, 6, 12, 24, 60, 120}) {
    std::vector<double> ticks;
    // From the month step of a year that holds low, or the year step.
    long long y = step >= 12 ? year - year % (step / 12) : year;
    // Integer division rounds down to the start of the step: month 8 with step 3 gives 1 + 7 / 3 *
    // 3 = 7. The start may lie before low, so the loop leaves out ticks below it.
    int m = step >= 12 ? 1 : 1 + (month - 1) / step * step;
    for (;;) {
      const double t = static_cast<double>(daysFromCivil(y, m, 1));
      if (t > high) break;
      if (t >= low) ticks.push_back(t);
      // Carries whole years out of the month: October plus 3 makes m 13, so y grows by 1 and m
      // becomes 1. The year has to be updated before m is reduced.
      m += step;
      y += (m - 1) / 12;
      m = (m - 1) % 12 + 1;
    }
    if (static_cast<int>(ticks.size()) <= most) return ticks;
  }
  return {};
}

std::vector<double> valueTicks(double low, double high) {
  if (!(high > low)) return {};
  return plot::axisTicks(low, high, plot::niceStep(high - low));
}

void drawFrame(cairo_t* cr, const ChartFrame& frame, bool xDated, bool yDated,
               const std::string& xTitle, const std::string& yTitle) {
  cairo_set_font_size(cr, 11.0);
  cairo_set_line_width(cr, 1.0);
  const std::vector<double> xTicks =
      xDated ? dateTicks(frame.xLow, frame.xHigh) : valueTicks(frame.xLow, frame.xHigh);
  const std::vector<double> yTicks =
      yDated ? dateTicks(frame.yLow, frame.yHigh) : valueTicks(frame.yLow, frame.yHigh);
  for (double t : xTicks) {
    plot::setColour(cr, gridColour);
    cairo_move_to(cr, frame.x(t), frame.top);
    cairo_line_to(cr, frame.x(t), frame.bottom);
    cairo_stroke(cr);
    const std::string text = tickLabel(t, xDated);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    plot::setColour(cr, inkColour);
    cairo_move_to(cr, frame.x(t) - e.x_advance / 2, frame.bottom + 16.0);
    cairo_show_text(cr, text.c_str());
  }
  for (double t : yTicks) {
    plot::setColour(cr, gridColour);
    cairo_move_to(cr, frame.left, frame.y(t));
    cairo_line_to(cr, frame.right, frame.y(t));
    cairo_stroke(cr);
    const std::string text = tickLabel(t, yDated);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    plot::setColour(cr, inkColour);
    cairo_move_to(cr, frame.left - 8.0 - e.x_advance, frame.y(t) + 4.0);
    cairo_show_text(cr, text.c_str());
  }
  // Drawn after the grid so that the box covers the ends of the grey lines.
  plot::setColour(cr, inkColour);
  cairo_rectangle(cr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  cairo_stroke(cr);

  cairo_set_font_size(cr, 13.0);
  cairo_text_extents_t e;
  cairo_text_extents(cr, xTitle.c_str(), &e);
  cairo_move_to(cr, 0.5 * (frame.left + frame.right) - e.x_advance / 2, frame.bottom + 40.0);
  cairo_show_text(cr, xTitle.c_str());
  cairo_text_extents(cr, yTitle.c_str(), &e);
  cairo_save(cr);
  // The quarter turn makes the text run up the page, where y shrinks, so it starts half its width
  // below the middle. Save and restore keep the turn from affecting later drawing.
  cairo_move_to(cr, frame.left - 80.0, 0.5 * (frame.top + frame.bottom) + e.x_advance / 2);
  cairo_rotate(cr, -0.5 * std::acos(-1.0));
  cairo_show_text(cr, yTitle.c_str());
  cairo_restore(cr);
}

void drawChartTitle(cairo_t* cr, const std::string& title) {
  plot::setColour(cr, inkColour);
  cairo_set_font_size(cr, 15.0);
  cairo_move_to(cr, 100.0, 36.0);
  cairo_show_text(cr, title.c_str());
}

}  // namespace varnoke::launch
