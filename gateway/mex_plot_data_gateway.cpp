// The host entry point: p = varnoke_plot_data(x), what varnoke plot draws
// for a 22x1 real double column x, or p = varnoke_plot_data(FILE, x) for
// the problem of a TOML problem file, for varnoke_plot.m to draw in the host's
// own graphics: the title, the path (3xK, km) in its coasts and arcs, one
// orbit of each body visited, the markers with their labels, the notes and
// the colours.
//
// The host's error call never returns: the picture is made in a function
// of its own, and no object with a destructor is alive at an error call.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gateway/problem_file_input.h"
#include "gateway/real_double_input.h"
#include "mex.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/report/formats.h"
#include "varnoke/report/picture.h"
#include "varnoke/trajectory/evaluator.h"

namespace {

mxArray* scalar(double value) {
  mxArray* array = mxCreateDoubleMatrix(1, 1, mxREAL);
  *mxGetPr(array) = value;
  return array;
}

mxArray* rgb(const varnoke::Colour& c) {
  mxArray* array = mxCreateDoubleMatrix(1, 3, mxREAL);
  mxGetPr(array)[0] = c.r;
  mxGetPr(array)[1] = c.g;
  mxGetPr(array)[2] = c.b;
  return array;
}

mxArray* points(const std::vector<varnoke::Vector3>& positions) {
  mxArray* array = mxCreateDoubleMatrix(3, positions.size(), mxREAL);
  double* data = mxGetPr(array);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    data[3 * k] = positions[k].x;
    data[3 * k + 1] = positions[k].y;
    data[3 * k + 2] = positions[k].z;
  }
  return array;
}

mxArray* structOf(const std::vector<const char*>& names) {
  std::vector<const char*> copy = names;
  return mxCreateStructMatrix(1, 1, static_cast<int>(copy.size()), copy.data());
}

// The picture's contents, or nullptr with the reason in message where the
// objective is not finite (nothing to draw, as varnoke plot refuses).
mxArray* pictureOf(const varnoke::ProblemDefinition& definition, varnoke::DecisionVectorView x,
                   char (&message)[problemMessageSize]) {
  varnoke::TrajectoryEvaluator evaluator(definition.problem);
  const varnoke::PlotData data =
      varnoke::plotData(evaluator, x, definition.name.empty() ? "Trajectory" : definition.name,
                        definition.customBodyName);
  if (!std::isfinite(data.description.objective)) {
    std::snprintf(message, sizeof message, "%s: nothing drawn",
                  varnoke::objectiveWithoutTrajectory(data.description.objective).c_str());
    return nullptr;
  }
  std::vector<varnoke::Vector3> path;
  for (const varnoke::PathPoint& p : data.path) path.push_back(p.position);

  const char* orbitFields[] = {"name", "colour", "points"};
  mxArray* orbits = mxCreateStructMatrix(1, data.orbits.size(), 3, orbitFields);
  for (std::size_t k = 0; k < data.orbits.size(); ++k) {
    const varnoke::PlotData::Orbit& orbit = data.orbits[k];
    mxSetFieldByNumber(orbits, k, 0, mxCreateString(orbit.name.c_str()));
    mxSetFieldByNumber(orbits, k, 1, rgb(varnoke::bodyColour(orbit.body)));
    mxSetFieldByNumber(orbits, k, 2, points(orbit.points));
  }
  const std::vector<varnoke::PlotMarker> found = varnoke::plotMarkers(data.description);
  const char* markerFields[] = {"manoeuvre", "colour", "position", "size", "label", "labelled"};
  mxArray* markers = mxCreateStructMatrix(1, found.size(), 6, markerFields);
  for (std::size_t k = 0; k < found.size(); ++k) {
    const varnoke::PlotMarker& m = found[k];
    mxSetFieldByNumber(markers, k, 0, scalar(m.manoeuvre ? 1.0 : 0.0));
    mxSetFieldByNumber(markers, k, 1,
                       rgb(m.manoeuvre ? varnoke::manoeuvreColour : varnoke::bodyColour(m.body)));
    mxSetFieldByNumber(markers, k, 2, points({m.position}));
    mxSetFieldByNumber(markers, k, 3, scalar(m.size));
    mxSetFieldByNumber(markers, k, 4, mxCreateString(m.label.c_str()));
    mxSetFieldByNumber(markers, k, 5, scalar(m.labelled ? 1.0 : 0.0));
  }
  const std::vector<std::string> noteLines = varnoke::plotNotes(data.description);
  std::string notes;
  for (const std::string& line : noteLines) notes += (notes.empty() ? "" : "\n") + line;

  mxArray* colours = structOf({"ink", "path", "sun", "manoeuvre"});
  mxSetFieldByNumber(colours, 0, 0, rgb(varnoke::inkColour));
  mxSetFieldByNumber(colours, 0, 1, rgb(varnoke::pathColour));
  mxSetFieldByNumber(colours, 0, 2, rgb(varnoke::sunColour));
  mxSetFieldByNumber(colours, 0, 3, rgb(varnoke::manoeuvreColour));

  mxArray* picture = structOf({"title", "path", "pieces", "orbits", "markers", "notes", "colours"});
  mxSetFieldByNumber(picture, 0, 0, mxCreateString(varnoke::plotTitle(data).c_str()));
  mxSetFieldByNumber(picture, 0, 1, points(path));
  mxSetFieldByNumber(picture, 0, 2, scalar(static_cast<double>(2 * data.description.legs.size())));
  mxSetFieldByNumber(picture, 0, 3, orbits);
  mxSetFieldByNumber(picture, 0, 4, markers);
  mxSetFieldByNumber(picture, 0, 5, mxCreateString(notes.c_str()));
  mxSetFieldByNumber(picture, 0, 6, colours);
  return picture;
}

// The picture of the file's problem, or nullptr with the reason in message.
mxArray* problemPicture(const mxArray* file, const mxArray* input,
                        char (&message)[problemMessageSize]) {
  varnoke::ProblemDefinition definition;
  if (!readProblemAndVector(file, input, definition, message)) return nullptr;
  return pictureOf(definition, {mxGetPr(input), mxGetM(input)}, message);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs != 1 || nrhs < 1 || nrhs > 2) {
    mexErrMsgTxt(
        "Expected one input vector, or a problem file's name and one vector, and one result: "
        "p = varnoke_plot_data(x), p = varnoke_plot_data(FILE, x)");
  }
  char message[problemMessageSize] = "";
  mxArray* picture = nullptr;
  if (nrhs == 2) {
    picture = problemPicture(prhs[0], prhs[1], message);
  } else {
    const mxArray* input = prhs[0];
    if (mxGetN(input) != 1 || mxGetM(input) != varnoke::missionVectorSize) {
      mexErrMsgTxt(
          "Expected a column vector of size 22 (for a problem file's vector, the file's name "
          "first: FILE, x)");
    }
    if (!isRealFullDouble(input)) mexErrMsgTxt(notRealDoubleMessage);
    picture = pictureOf(varnoke::missionDefinition(), {mxGetPr(input), varnoke::missionVectorSize},
                        message);
  }
  if (picture == nullptr) mexErrMsgTxt(message);
  plhs[0] = picture;
}
