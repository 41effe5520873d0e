// The host entry point: s = varnoke_problem_report(FILE, x) for the problem
// of the TOML problem file FILE and one real double column x, the report
// document of its trajectory as a struct, with the problem's body names:
// what varnoke_report gives for the mission (gateway/report_struct.h).
//
// The host's error call never returns, so every check runs before anything
// is allocated and no object with a destructor is alive at an error call.

#include "gateway/problem_file_input.h"
#include "gateway/report_struct.h"
#include "mex.h"

namespace {

// The report struct, or nullptr with the reason in message.
mxArray* problemReport(const mxArray* name, const mxArray* input,
                       char (&message)[problemMessageSize]) {
  varnoke::ProblemDefinition definition;
  if (!readProblemAndVector(name, input, definition, message)) return nullptr;
  char why[200] = "";
  mxArray* result = reportOf(definition, {mxGetPr(input), mxGetM(input)}, why);
  if (result == nullptr) std::snprintf(message, sizeof message, "%s", why);
  return result;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs != 1 || nrhs != 2) {
    mexErrMsgTxt(
        "Expected a problem file's name and one vector, and one result: s = "
        "varnoke_problem_report(FILE, x)");
  }
  char message[problemMessageSize] = "";
  mxArray* result = problemReport(prhs[0], prhs[1], message);
  if (result == nullptr) mexErrMsgTxt(message);
  plhs[0] = result;
}
