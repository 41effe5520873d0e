// The host entry point for any problem file: f = varnoke_problem(FILE, X)
// for the problem of the TOML problem file FILE and a real double matrix X
// of one decision vector per column (as many rows as the problem's vector
// has entries), gives the 1xM row of their objectives, bit for bit those of
// varnoke eval --problem FILE. The columns are shared among the cores.
//
// The host's error call never returns, so every check runs before anything
// is allocated and no object with a destructor is alive at an error call.

#include "gateway/problem_file_input.h"
#include "gateway/real_double_input.h"
#include "mex.h"
#include "varnoke/batch/evaluate_many.h"

namespace {

// The objectives into a new row, or false with the reason in message.
bool evaluate(const mxArray* name, const mxArray* input, mxArray*& result,
              char (&message)[problemMessageSize]) {
  varnoke::ProblemDefinition definition;
  if (!readProblemArgument(name, definition, message)) return false;
  const std::size_t size = varnoke::decisionVectorSize(definition.problem);
  if (mxGetM(input) != size) {
    std::snprintf(message, sizeof message,
                  "Expected a matrix with %zu rows, one decision vector per column (varnoke "
                  "problem FILE shows the layout)",
                  size);
    return false;
  }
  if (!isRealFullDouble(input)) {
    std::snprintf(message, sizeof message, "%s", notRealDoubleMessage);
    return false;
  }
  const mwSize count = mxGetN(input);
  result = mxCreateDoubleMatrix(1, count, mxREAL);
  varnoke::evaluateMany(definition.problem, mxGetPr(input), count, mxGetPr(result));
  return true;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs != 1 || nrhs != 2) {
    mexErrMsgTxt(
        "Expected a problem file's name and a matrix, and one result row: f = "
        "varnoke_problem(FILE, X)");
  }
  char message[problemMessageSize] = "";
  mxArray* result = nullptr;
  if (!evaluate(prhs[0], prhs[1], result, message)) mexErrMsgTxt(message);
  plhs[0] = result;
}
