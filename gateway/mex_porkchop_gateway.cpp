// The host entry point: s = varnoke_porkchop(DEPARTURE, ARRIVAL, DEPART,
// ARRIVE, STEP), the porkchop grid of varnoke porkchop between two planets
// (names as char rows), over the spans DEPART and ARRIVE (1x2 MJD2000) in
// steps of STEP days: a struct of the axes (columns) and of the cells'
// quantities (one row per departure, NaN where there is no transfer), bit
// for bit the numbers of the command, on all cores.
//
// The host's error call never returns, so every check runs before anything
// is allocated and no object with a destructor is alive at an error call.

#include <cstdio>
#include <stdexcept>

#include "mex.h"
#include "varnoke/launch/body_states.h"
#include "varnoke/launch/porkchop.h"

namespace {

constexpr std::size_t messageSize = 512;

bool readBody(const mxArray* name, const char* which, varnoke::BodyCode& code,
              char (&message)[messageSize]) {
  char text[64];
  if (!mxIsChar(name) || mxGetM(name) > 1 || mxGetString(name, text, sizeof text) != 0 ||
      !varnoke::bodyCodeOfName(text, "", code)) {
    std::snprintf(message, sizeof message,
                  "Expected the %s body as a planet's name (Mercury ... Pluto)", which);
    return false;
  }
  return true;
}

bool readSpan(const mxArray* span, const char* which, double& from, double& to,
              char (&message)[messageSize]) {
  if (!mxIsDouble(span) || mxIsComplex(span) || mxIsSparse(span) ||
      mxGetM(span) * mxGetN(span) != 2) {
    std::snprintf(message, sizeof message,
                  "Expected the %s span as two real doubles [FROM TO] (MJD2000 days)", which);
    return false;
  }
  from = mxGetPr(span)[0];
  to = mxGetPr(span)[1];
  return true;
}

// The fields of the result, in order.
const char* const fields[] = {"departure_mjd2000", "arrival_mjd2000", "flight_days", "c3",
                              "departure_vinf",    "arrival_vinf",    "total_vinf"};

bool porkchop(const mxArray* const in[], mxArray*& result, char (&message)[messageSize]) {
  varnoke::BodyCode codes[2];
  double spans[2][2];
  if (!readBody(in[0], "departure", codes[0], message) ||
      !readBody(in[1], "arrival", codes[1], message) ||
      !readSpan(in[2], "departure", spans[0][0], spans[0][1], message) ||
      !readSpan(in[3], "arrival", spans[1][0], spans[1][1], message)) {
    return false;
  }
  if (!mxIsDouble(in[4]) || mxIsComplex(in[4]) || mxGetM(in[4]) * mxGetN(in[4]) != 1) {
    std::snprintf(message, sizeof message, "Expected the step as one real double (days)");
    return false;
  }
  varnoke::PorkchopRequest request;
  try {
    request.departures = varnoke::axisWithStep(spans[0][0], spans[0][1], mxGetPr(in[4])[0]);
    request.arrivals = varnoke::axisWithStep(spans[1][0], spans[1][1], mxGetPr(in[4])[0]);
  } catch (const std::invalid_argument& e) {
    std::snprintf(message, sizeof message, "%s", e.what());
    return false;
  }
  const varnoke::TrajectoryProblem planets;
  request.departureBody = varnoke::bodyStates(planets, codes[0]);
  request.arrivalBody = varnoke::bodyStates(planets, codes[1]);
  varnoke::PorkchopGrid grid;
  try {
    grid = varnoke::computePorkchop(request);
  } catch (const std::exception& e) {
    std::snprintf(message, sizeof message, "%s", e.what());
    return false;
  }
  const std::size_t n = grid.departures.count, m = grid.arrivals.count;
  result = mxCreateStructMatrix(1, 1, 7, const_cast<const char**>(fields));
  mxArray* axes[2] = {mxCreateDoubleMatrix(n, 1, mxREAL), mxCreateDoubleMatrix(m, 1, mxREAL)};
  for (std::size_t i = 0; i < n; ++i) mxGetPr(axes[0])[i] = grid.departures.at(i);
  for (std::size_t j = 0; j < m; ++j) mxGetPr(axes[1])[j] = grid.arrivals.at(j);
  mxSetFieldByNumber(result, 0, 0, axes[0]);
  mxSetFieldByNumber(result, 0, 1, axes[1]);
  for (int f = 2; f < 7; ++f) {
    mxArray* cells = mxCreateDoubleMatrix(n, m, mxREAL);
    double* values = mxGetPr(cells);  // column-major: (i, j) at i + n j
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < m; ++j) {
        const varnoke::PorkchopTransfer& t = grid.cell(i, j);
        const double quantity[] = {grid.flightDays(i, j), t.c3(), t.departureSpeed(),
                                   t.arrivalSpeed(), t.totalSpeed()};
        values[i + n * j] = quantity[f - 2];
      }
    }
    mxSetFieldByNumber(result, 0, f, cells);
  }
  return true;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs != 1 || nrhs != 5) {
    mexErrMsgTxt(
        "Expected five inputs and one result: s = varnoke_porkchop(DEPARTURE, ARRIVAL, DEPART, "
        "ARRIVE, STEP)");
  }
  char message[messageSize] = "";
  mxArray* result = nullptr;
  if (!porkchop(prhs, result, message)) mexErrMsgTxt(message);
  plhs[0] = result;
}
