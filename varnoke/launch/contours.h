// Contour lines of a quantity sampled on a grid, and the levels to draw.
#pragma once

#include <cstddef>
#include <vector>

namespace varnoke {

// A point in grid coordinates: u along the rows (the first index), v along
// the columns, each counting grid steps from the first sample.
struct GridPoint {
  double u;
  double v;
};

// The contour lines of one level: each a polyline of points joined in
// order; closed ones end on their first point.
using ContourLines = std::vector<std::vector<GridPoint>>;

// The contour lines of values at the given level, by marching squares with
// linear interpolation along the grid's edges (a saddle square is split by
// the mean of its corners).
//
// Given:
//   values    rows * columns samples, row by row; NaN where the quantity
//             is not defined: squares with a NaN corner have no line, so
//             lines end where the defined region does
//   level     the value to draw, finite
// Returned (function value): the lines, each joined from the squares it
// crosses as far as it goes.
ContourLines contourLines(const std::vector<double>& values, std::size_t rows, std::size_t columns,
                          double level);

// Levels for a chart's contours: the multiples of one step (1, 2, 2.5 or 5
// times a power of ten) above the least value and up to the median of the
// values, so that the lines cover the better half of the chart, or to four
// times the least value where that is lower (and the least is positive);
// the step the finest that gives at most `wanted` of them.
//
// Given:
//   values    the samples; NaN and infinities are left out
//   wanted    the most levels, >= 1
// Returned (function value): the levels, increasing; none when the finite
// values have fewer than two distinct values below their median.
std::vector<double> contourLevels(const std::vector<double>& values, int wanted = 8);

}  // namespace varnoke
