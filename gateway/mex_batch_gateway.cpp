// The host entry point for many candidates at once: f = varnoke_batch(X) for
// a 22xM real double matrix X, one decision vector per column, gives the
// 1xM row of their objectives, f(j) the same double as varnoke(X(:, j)).
// M = 0 gives a 1x0 row. The columns are shared among the machine's cores.
//
// The host's error call never returns, so every check runs before anything
// is allocated and no object with a destructor is alive at an error call.

#include "gateway/real_double_input.h"
#include "mex.h"
#include "varnoke/mission/mission.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs != 1 || nrhs != nlhs) {
    mexErrMsgTxt(
        "Expected one input matrix and one result row: "
        "f = varnoke_batch(X)");
  }
  const mxArray* input = prhs[0];
  if (mxGetM(input) != varnoke::missionVectorSize) {
    mexErrMsgTxt("Expected a matrix with 22 rows, one decision vector per column");
  }
  if (!isRealFullDouble(input)) mexErrMsgTxt(notRealDoubleMessage);
  const mwSize count = mxGetN(input);
  const double* columns = mxGetPr(input);

  plhs[0] = mxCreateDoubleMatrix(1, count, mxREAL);
  double* objectives = mxGetPr(plhs[0]);

  varnoke::missionObjectives(columns, count, objectives);
}
