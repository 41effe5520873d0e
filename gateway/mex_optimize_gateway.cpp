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
#include "gateway/real_double_input.h"
#include "mex.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission_search/mission_search.h"

namespace {

// What the call asks for, as varnoke optimize's options.
struct Options {
  double seed = 1;
  double maxEvaluations = 50000000;
  double target = -std::numeric_limits<double>::infinity();
  double seconds = std::numeric_limits<double>::infinity();
  double threads = 0;                // 0: one per CPU this process may use
  const mxArray* problem = nullptr;  // the problem file's name; nullptr: the mission
};

char message[200];

// The message for an option whose value is out of its range.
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
      return "Expected an option name: 'problem', 'seed', 'max_evals', 'target', 'time' or "
             "'threads'";
    }
    const mxArray* given = prhs[k + 1];
    if (std::strcmp(name, "problem") == 0) {
      options.problem = given;  // read, and checked, when the search starts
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
    } else if (std::strcmp(name, "target") == 0) {
      if (!std::isfinite(value)) return badValue(name, "a finite number (km/s)");
      options.target = value;
    } else if (std::strcmp(name, "time") == 0) {
      if (!(value > 0 && std::isfinite(value))) return badValue(name, "seconds above 0");
      options.seconds = value;
    } else if (std::strcmp(name, "threads") == 0) {
      if (!whole(value, 1, 65536)) return badValue(name, "a whole number from 1 to 65536");
      options.threads = value;
    } else {
      std::snprintf(message, sizeof message,
                    "Unknown option '%s': expected 'problem', 'seed', 'max_evals', 'target', "
                    "'time' or 'threads'",
                    name);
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
