// The picture of one trajectory, drawn with Cairo.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "varnoke/report/picture.h"

typedef struct _cairo cairo_t;

namespace varnoke::plot {

// File formats, chosen by the output's extension.
enum class FileFormat { svg, png, pdf };

// The format that a file name's extension (any case) names; false for any
// other extension.
bool formatOfFileName(const std::string& fileName, FileFormat& format);

// A page of width x height (points; pixels for PNG) that draw draws on,
// into a stream as a file of the format. A PDF carries a fixed creation
// date, so that the same drawing gives the same file.
//
// Returned (function value):
//   false, with the reason in problem, when Cairo or the stream fails
bool drawPage(FileFormat format, double width, double height,
              const std::function<void(cairo_t* cr)>& draw, std::ostream& out,
              std::string& problem);

// Draws the picture into a stream.
//
// Given:
//   data       the trajectory and its path
//   view       top or side
//   format     the file's format
// Returned (arguments):
//   out        the file's bytes
// Returned (function value):
//   false, with the reason in problem, when Cairo or the stream fails
bool drawTrajectory(const PlotData& data, View view, FileFormat format, std::ostream& out,
                    std::string& problem);

// Sets the colour that Cairo paints with.
void setColour(cairo_t* cr, const Colour& colour);

// Text with a white halo, its baseline starting at (x, y), readable over
// lines.
void haloText(cairo_t* cr, double x, double y, const std::string& text, const Colour& colour);

}  // namespace varnoke::plot
