// The interactive porkchop chart: a web page, sibling of the 3-D view of a
// trajectory, that draws the grid's contours and tells each cell's numbers
// under the pointer and its transfer's report on a click.
#pragma once

#include <string>
#include <vector>

#include "varnoke/launch/porkchop.h"

namespace varnoke {

// What a chart of a porkchop grid shows besides the grid.
struct PorkchopChartText {
  std::string title;          // any bytes (text that is not UTF-8 is replaced)
  std::string departureBody;  // names for the axes and the report
  std::string arrivalBody;
  std::vector<double> c3Levels;    // km^2/s^2, increasing
  std::vector<double> vinfLevels;  // km/s, of the arrival excess speed
};

// The page of a porkchop chart.
//
// Given:
//   grid   the computed grid
//   text   title, body names and contour levels
// Returned (function value):
//          one self-contained HTML file (UTF-8) that needs no network,
//          about 70 bytes per cell (18 MB for 500 x 500)
std::string porkchopPage(const PorkchopGrid& grid, const PorkchopChartText& text);

// The values of a quantity over the grid: what contourLines takes.
//
// Given:
//   grid       the computed grid
//   quantity   which value of each cell
// Returned (function value):
//              one value per cell, row by row, NaN where no transfer is
std::vector<double> quantityValues(const PorkchopGrid& grid, PorkchopQuantity quantity);

}  // namespace varnoke
