// The host entry point: [F, S, X, info] = varnoke_pareto(name, value, ...),
// the front search of varnoke pareto on the mission or a problem file.
//
// The host's error call never returns, so the options are read into plain
// values first and the search runs in a function of its own: no object
// with a destructor is alive at an error call.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "gateway/problem_file_input.h"
#include "gateway/real_double_input.h"
#include "mex.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/pareto_search/pareto_search.h"

namespace {

// What the call asks for, as varnoke pareto's options.
struct Options {
  double seed = 1;
  double maxEvaluations = 50000000;
  double seconds = std::numeric_limits<double>::infinity();
  double threads = 0;  // 0: one per CPU this process may use
  double points = 100;
  varnoke::SecondObjective second = varnoke::SecondObjective::flightTime;
  const mxArray* problem = nullptr;  // the file's name; nullptr: the mission
};

char message[problemMessageSize];

const char* const optionNames =
    "'second', 'seed', 'max_evals', 'time', 'threads', 'points' or 'problem'";

const char* badValue(const char* name, const char* expected) {
  std::snprintf(message, sizeof message, "Expected %s for '%s'", expected, name);
  return message;
}

bool whole(double value, double low, double high) {
  return value == std::floor(value) && value >= low && value <= high;
}

// Reads the name, value pairs; returns the message of the first that is
// wrong, or nullptr.
const char* readOptions(int nrhs, const mxArray* prhs[], Options& options) {
  char name[32];
  for (int k = 0; k < nrhs; k += 2) {
    if (!mxIsChar(prhs[k]) || mxGetString(prhs[k], name, sizeof name) != 0) {
      std::snprintf(message, sizeof message, "Expected an option name: %s", optionNames);
      return message;
    }
    const mxArray* given = prhs[k + 1];
    if (std::strcmp(name, "problem") == 0) {
      options.problem = given;
      continue;
    }
    if (std::strcmp(name, "second") == 0) {
      char kind[32];
      if (!mxIsChar(given) || mxGetString(given, kind, sizeof kind) != 0 ||
          !varnoke::readSecondObjective(kind, options.second)) {
        return badValue(name, "'flight-time', 'arrival-date' or 'launch-speed'");
      }
      continue;
    }
    if (!isRealFullDouble(given) || mxGetM(given) * mxGetN(given) != 1) {
      return badValue(name, "one real double");
    }
    const double value = *mxGetPr(given);
    if (std::strcmp(name, "seed") == 0) {
      if (!whole(value, 0, 9007199254740992.0)) return badValue(name, "a whole number >= 0");
      options.seed = value;
    } else if (std::strcmp(name, "max_evals") == 0) {
      if (!whole(value, 1, 9007199254740992.0)) return badValue(name, "a whole number >= 1");
      options.maxEvaluations = value;
    } else if (std::strcmp(name, "time") == 0) {
      if (!(value > 0 && std::isfinite(value))) return badValue(name, "seconds above 0");
      options.seconds = value;
    } else if (std::strcmp(name, "threads") == 0) {
      if (!whole(value, 1, 65536)) return badValue(name, "a whole number from 1 to 65536");
      options.threads = value;
    } else if (std::strcmp(name, "points") == 0) {
      if (!whole(value, 2, 1000000)) return badValue(name, "a whole number from 2 to 1000000");
      options.points = value;
    } else {
      std::snprintf(message, sizeof message, "Unknown option '%s': expected %s", name, optionNames);
      return message;
    }
  }
  return nullptr;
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
