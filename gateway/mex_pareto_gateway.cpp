// The host entry point: [F, S, X, info] = varnoke_pareto(name, value, ...),
// the front search of varnoke pareto on the mission or a problem file.
//
// The host's error call never returns, so the options are read into plain
// values first and the search runs in a function of its own: no object
// with a destructor is alive at an error call.

#include <cstdint>
#include <cstring>

#include "gateway/problem_file_input.h"
#include "gateway/search_options.h"
#include "mex.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/pareto_search/pareto_search.h"

namespace {

const char* const optionNames =
    "'second', 'seed', 'max_evals', 'time', 'threads', 'points' or 'problem'";

// What the call asks for, as varnoke pareto's options.
struct Options : SearchOptions {
  double points = 100;
  varnoke::SecondObjective second = varnoke::SecondObjective::flightTime;
};

OptionMessage message;

// Reads the name, value pairs; returns the message of the first that is
// wrong, or nullptr.
const char* readOptions(int nrhs, const mxArray* prhs[], Options& options) {
  return readSearchOptions(
      nrhs, prhs, optionNames, message, options, [&](const char* name, const mxArray* given) {
        if (std::strcmp(name, "points") == 0) {
          return readOwnNumber(
              name, given, [](double value) { return isWhole(value, 2, 1000); },
              "a whole number from 2 to 1000", message, options.points);
        }
        if (std::strcmp(name, "second") != 0) return OwnOption::notOwn;
        char kind[32];
        if (!mxIsChar(given) || mxGetString(given, kind, sizeof kind) != 0 ||
            !varnoke::readSecondObjective(kind, options.second)) {
          badOptionValue(message, name, "'flight-time', 'arrival-date' or 'launch-speed'");
          return OwnOption::wrong;
        }
        return OwnOption::read;
      });
}

mxArray* scalar(double value) {
  mxArray* array = mxCreateDoubleMatrix(1, 1, mxREAL);
  *mxGetPr(array) = value;
  return array;
}

void search(const Options& options, const varnoke::ProblemDefinition& definition, int nlhs,
            mxArray* plhs[]) {
  varnoke::ParetoSearch request;
  request.second = options.second;
  request.seed = static_cast<std::uint64_t>(options.seed);
  request.threads = static_cast<unsigned>(options.threads);
  request.points = static_cast<std::size_t>(options.points);
  request.stop.maxEvaluations = static_cast<std::uint64_t>(options.maxEvaluations);
  request.stop.seconds = options.seconds;
  const varnoke::SweepResult found =
      varnoke::paretoFront(definition.problem, definition.box, request);

  const std::size_t m = found.front.size();
  const std::size_t n = definition.box.lower.size();
  plhs[0] = mxCreateDoubleMatrix(1, m, mxREAL);
  for (std::size_t j = 0; j < m; ++j) mxGetPr(plhs[0])[j] = found.front[j].objective;
  if (nlhs > 1) {
    plhs[1] = mxCreateDoubleMatrix(1, m, mxREAL);
    for (std::size_t j = 0; j < m; ++j) mxGetPr(plhs[1])[j] = found.front[j].second;
  }
  if (nlhs > 2) {
    plhs[2] = mxCreateDoubleMatrix(n, m, mxREAL);
    for (std::size_t j = 0; j < m; ++j) {
      for (std::size_t i = 0; i < n; ++i) mxGetPr(plhs[2])[j * n + i] = found.front[j].x[i];
    }
  }
  if (nlhs > 3) {
    const char* names[] = {"evaluations", "seconds", "stopped", "seed", "second"};
    mxArray* info = mxCreateStructMatrix(1, 1, 5, names);
    mxSetFieldByNumber(info, 0, 0, scalar(static_cast<double>(found.evaluations)));
    mxSetFieldByNumber(info, 0, 1, scalar(found.seconds));
    mxSetFieldByNumber(info, 0, 2, mxCreateString(varnoke::stopReasonName(found.stopped)));
    mxSetFieldByNumber(info, 0, 3, scalar(options.seed));
    mxSetFieldByNumber(info, 0, 4, mxCreateString(varnoke::secondObjectiveName(options.second)));
    plhs[3] = info;
  }
}

// The problem to search, or false with the reason in message.
bool problemOf(const Options& options, varnoke::ProblemDefinition& definition) {
  if (options.problem == nullptr) {
    definition = varnoke::missionDefinition();
    return true;
  }
  return readProblemArgument(options.problem, definition, message);
}

// Everything with a destructor lives here, so that an error call, which
// never returns, comes only after it is gone.
bool run(const Options& options, int nlhs, mxArray* plhs[]) {
  varnoke::ProblemDefinition definition;
  if (!problemOf(options, definition)) return false;
  search(options, definition, nlhs, plhs);
  return true;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs > 4 || nrhs % 2 != 0) {
    mexErrMsgTxt(
        "Expected name, value pairs and up to four results: "
        "[F, S, X, info] = varnoke_pareto('seed', 1, 'max_evals', 1e6)");
  }
  Options options;
  if (const char* wrong = readOptions(nrhs, prhs, options)) mexErrMsgTxt(wrong);
  if (!run(options, nlhs, plhs)) mexErrMsgTxt(message);
}
