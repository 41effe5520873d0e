// The porkchop chart drawn with Cairo: contours of C3 and of the arrival
// excess speed, flight-time lines, the cells without a transfer shaded,
// the least C3 and arrival speed marked.
#pragma once

#include <cairo.h>

#include "varnoke/launch/porkchop.h"
#include "varnoke/launch/porkchop_page.h"

namespace varnoke::launch {

// Draws the chart onto a page of chartWidth by chartHeight.
void drawPorkchopChart(cairo_t* cr, const PorkchopGrid& grid, const PorkchopChartText& text);

}  // namespace varnoke::launch
