// The picture of one trajectory, drawn with Cairo.
#pragma once

#include <string>
#include <vector>

#include "varnoke/report/picture.h"

namespace varnoke::plot {

// File formats, chosen by the output's extension.
enum class FileFormat { Svg, Png, Pdf };

// The format that a file name's extension (any case) names; false for any
// other extension.
bool formatOfFileName(const std::string& fileName, FileFormat& format);

// Draws the picture into a file.
//
// Given:
//   data       the trajectory and its path
//   view       top or side
//   format     the file's format
//   fileName   where to write (the whole file, replacing one that is there)
// Returned (function value):
//   false, with the reason in problem, when Cairo cannot write the file
bool drawTrajectory(const PlotData& data, View view, FileFormat format, const std::string& fileName,
                    std::string& problem);

}  // namespace varnoke::plot
