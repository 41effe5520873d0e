// The picture of one trajectory, drawn with Cairo.
#pragma once

#include <string>
#include <vector>

#include "trajectory/description.h"
#include "trajectory/path.h"

namespace varnoke::plot {

// Which plane the picture shows.
enum class View {
  Top,   // the ecliptic, x to the right, y up
  Side,  // x to the right, z up
};

// File formats, chosen by the output's extension.
enum class FileFormat { Svg, Png, Pdf };

// The format that a file name's extension (any case) names; false for any
// other extension.
bool formatOfFileName(const std::string& fileName, FileFormat& format);

// What the picture shows besides the description: the spacecraft's path
// and one full orbit of each body visited.
struct PlotData {
  TrajectoryDescription description;
  std::vector<PathPoint> path;  // km
  struct Orbit {
    BodyCode body;
    std::string name;
    std::vector<Vector3> points;  // km; empty when the body is on no ellipse
  };
  std::vector<Orbit> orbits;  // in order of first visit
  std::string title;          // what the picture is of
};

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
