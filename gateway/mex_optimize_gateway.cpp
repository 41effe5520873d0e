// The host entry point: [x, f, info] = varnoke_optimize(name, value, ...),
// the optimiser of varnoke optimize on the mission's standard box, or on
// the box of a problem file ('problem', FILE).
//
// The host's error call never returns, so the options are read into plain
// numbers first and the search runs in a function of its own, which also
// loads the problem: no object with a destructor is alive at an error call.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "gateway/problem_file_input.h"
#include "gateway/search_options.h"
#include "mex.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission_search/mission_search.h"

namespace {

const char* const optionNames = "'problem', 'seed', 'max_evals', 'target', 'time' or 'threads'";

// What the call asks for, as varnoke optimize's options.
struct Options : SearchOptions {
  double target = -std::numeric_limits<double>::infinity();
};

OptionMessage message;

// Reads the name, value pairs; returns the message of the first that is
// wrong, or nullptr.
const char* readOptions(int nrhs, const mxArray* prhs[], Options& options) {
  return readSearchOptions(nrhs, prhs, optionNames, message, options,
                           [&](const char* name, const mxArray* given) {
                             if (std::strcmp(name, "target") != 0) return OwnOption::notOwn;
                             return readOwnNumber(
                                 name, given, [](double value) { return std::isfinite(value); },
                                 "a finite number (km/s)", message, options.target);
                           });
}

mxArray* scalar(double value) {
  mxArray* array = mxCreateDoubleMatrix(1, 1, mxREAL);
  *mxGetPr(array) = value;
  return array;
}

// The search; false, with the reason in why, for a problem file that does
// not load or a search in which no objective was finite (once nothing of
// the search is alive, for the caller's error).
bool search(const Options& options, int nlhs, mxArray* plhs[], char (&why)[problemMessageSize]) {
  varnoke::ProblemDefinition definition = varnoke::missionDefinition();
  if (options.problem != nullptr && !readProblemArgument(options.problem, definition, why)) {
    return false;
  }
  varnoke::Search request;
  request.seed = static_cast<std::uint64_t>(options.seed);
  request.threads = static_cast<unsigned>(options.threads);
  request.stop.maxEvaluations = static_cast<std::uint64_t>(options.maxEvaluations);
  request.stop.target = options.target;
  request.stop.seconds = options.seconds;
  const varnoke::SearchResult found = varnoke::optimizeProblem(definition, request);

  plhs[0] = mxCreateDoubleMatrix(found.x.size(), found.x.empty() ? 0 : 1, mxREAL);
  for (std::size_t i = 0; i < found.x.size(); ++i) mxGetPr(plhs[0])[i] = found.x[i];
  if (nlhs > 1) plhs[1] = scalar(found.objective);
  if (nlhs > 2) {
    const char* names[] = {"evaluations", "seconds", "stopped", "seed"};
    mxArray* info = mxCreateStructMatrix(1, 1, 4, names);
    mxSetFieldByNumber(info, 0, 0, scalar(static_cast<double>(found.evaluations)));
    mxSetFieldByNumber(info, 0, 1, scalar(found.seconds));
    mxSetFieldByNumber(info, 0, 2, mxCreateString(varnoke::stopReasonName(found.stopped)));
    mxSetFieldByNumber(info, 0, 3, scalar(options.seed));
    plhs[2] = info;
  }
  if (!std::isfinite(found.objective)) {
    std::snprintf(why, sizeof why, "no finite objective in %llu evaluations",
                  static_cast<unsigned long long>(found.evaluations));
    return false;
  }
  return true;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs > 3 || nrhs % 2 != 0) {
    mexErrMsgTxt(
        "Expected name, value pairs and up to three results: "
        "[x, f, info] = varnoke_optimize('seed', 1, 'max_evals', 1e6)");
  }
  Options options;
  if (const char* wrong = readOptions(nrhs, prhs, options)) mexErrMsgTxt(wrong);
  static char why[problemMessageSize];
  if (!search(options, nlhs, plhs, why)) mexErrMsgTxt(why);
}
