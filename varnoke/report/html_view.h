// The 3-D view of one trajectory: a web page that shows the picture's
// contents (varnoke/report/picture.h) with three.js, to rotate, zoom and pan,
// with a time slider that moves the spacecraft and the bodies along.
#pragma once

#include <string>

#include "varnoke/report/picture.h"

namespace varnoke {

// The page of the 3-D view: one self-contained HTML file, three.js and the
// view's script inside it, that needs no network to be shown.
//
// Given:
//   data   the trajectory and what its picture shows (plotData); its title
//          may hold any bytes (text that is not UTF-8 is replaced)
// Returned (function value):
//   the page (UTF-8), about 0.7 MB for a trajectory of five legs
//
// Out of domain: a description with a non-finite objective gives a page
// that shows what is finite (plot refuses such data before).
std::string trajectoryPage(const PlotData& data);

}  // namespace varnoke
