// What a picture of one trajectory shows, whoever draws it: varnoke plot
// with Cairo or as a 3-D page (varnoke/report/html_view.h), the Python
// package with matplotlib.
#pragma once

#include <string>
#include <vector>

#include "varnoke/trajectory/description.h"
#include "varnoke/trajectory/evaluator.h"
#include "varnoke/trajectory/path.h"

namespace varnoke {

// Which plane a picture shows.
enum class View {
  top,   // the ecliptic, x to the right, y up
  side,  // x to the right, z up
};

// Returned (function value):
//        the caption under the title: which plane, which frame
const char* viewCaption(View view);

struct Colour {
  double r, g, b;  // 0 to 1
};

extern const Colour inkColour;        // text, outlines
extern const Colour pathColour;       // the spacecraft's path
extern const Colour manoeuvreColour;  // the manoeuvres' diamonds
extern const Colour sunColour;

// The colour of a body's orbit and markers.
//
// Given:
//   body   body code
// Returned (function value):
//          a colour of its own for each planet (1 to 9); one green for any
//          other code, the custom body's
Colour bodyColour(BodyCode body);

// Steps per coast and per transfer arc of a picture's path, and of the
// coast beyond the final flyby; the hosts' report path (s.path) takes the
// same, so that it draws as the picture does.
constexpr int pathStepsPerPiece = 400;

// What a picture shows besides the description: the spacecraft's path
// and one full orbit of each body visited.
struct PlotData {
  TrajectoryDescription description;
  // km; per leg a coast to the manoeuvre, then the transfer arc, each of
  // the same number of points (varnoke/trajectory/path.h)
  std::vector<PathPoint> path;
  // timeToDistance: the coast after the final flyby up to the target
  // distance, pathStepsPerPiece steps; empty when the distance is never
  // reached
  std::vector<PathPoint> beyond;
  struct Orbit {
    BodyCode body;
    std::string name;
    std::vector<Vector3> points;  // km; empty when the body is on no ellipse
    // points[j] is where the body is at epoch + j period / (points.size() - 1)
    double epoch = 0.0;   // MJD2000 days, of the first visit
    double period = 0.0;  // days; NaN when the body is on no ellipse
  };
  std::vector<Orbit> orbits;  // in order of first visit
  std::string title;          // what the picture is of
};

// Evaluates x and samples what the picture shows.
//
// Given:
//   evaluator        the problem's evaluator; its workspace is overwritten
//   x                the decision vector
//   title            what the picture is of
//   customBodyName   what the custom body goes by (describeTrajectory)
// Returned (function value):
//   the data: the path with pathStepsPerPiece steps per coast and per arc,
//   each orbit with 720; its description's objective may be NaN or
//   infinite, and then there is nothing to draw
//
// Out of domain: as for describeTrajectory: a vector of the wrong length
// throws std::invalid_argument; NaN entries give NaN points and empty
// orbits.
PlotData plotData(TrajectoryEvaluator& evaluator, DecisionVectorView x, const std::string& title,
                  const std::string& customBodyName = "");

// Given:
//   data   what plotData gave
// Returned (function value):
//   plotObjective   the objective with six significant digits and its unit,
//                   "objective 1.36832 km/s" (years for timeToDistance)
//   plotTitle       the title line: the data's title followed by it
std::string plotObjective(const PlotData& data);
std::string plotTitle(const PlotData& data);

// A marker and its label: launch, flybys and arrival as circles in the
// body's colour (time to a distance: the last body's "final flyby" and
// where and when the distance is reached), then the manoeuvres as diamonds whose size grows with
// the square root of their velocity change (against the largest, or 0.1 km/s where all are
// smaller). A manoeuvre below 1 mm/s, nothing for any mission (an
// optimum's zero comes out as 1e-9 m/s and the like), keeps its marker and
// details but is not labelled.
struct PlotMarker {
  bool manoeuvre = false;
  BodyCode body = 0;                // the encounter's body; 0 for a manoeuvre
  Vector3 position{0.0, 0.0, 0.0};  // km, heliocentric
  double size = 0.0;                // radius, in pixels of a 1100 x 820 picture
  std::string label;                // "Earth flyby 2007-11-10", "Δv2 0.313 m/s"
  bool labelled = true;             // whether the label is written beside the marker
  double mjd2000 = 0.0;             // when it happens, days
  std::string details;              // lines for a pointer held over it: the full
                                    // date and what the report tells of the event
};

// Given:
//   description   what describeTrajectory gave
// Returned (function value):
//   the markers: the encounters in flight order, then the manoeuvres
//
// Out of domain: nothing is checked; NaN fields of the description give
// markers of NaN position or size.
std::vector<PlotMarker> plotMarkers(const TrajectoryDescription& description);

// Given:
//   description   what describeTrajectory gave
// Returned (function value):
//   the legend's words for the circles: launch, flyby and arrival, or the
//   distance reached after the final flyby
const char* plotEncounterLegend(const TrajectoryDescription& description);

// Given:
//   description   what describeTrajectory gave
// Returned (function value):
//   the lines under the legend: launch and arrival dates (or final flyby
//   and when the distance is reached), flight time in days and years, the
//   launch excess speed and, but for timeToDistance, the change at arrival
std::vector<std::string> plotNotes(const TrajectoryDescription& description);

}  // namespace varnoke
