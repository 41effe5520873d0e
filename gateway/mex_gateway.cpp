// The host entry point: f = varnoke(x) for a 22x1 real double column x.
//
// The host's error call never returns, so every check runs before anything
// is allocated and no object with a destructor is alive at an error call.

#include "gateway/real_double_input.h"
#include "mex.h"
#include "varnoke/mission/mission.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs != 1 || nrhs != nlhs) {
    mexErrMsgTxt("Expected one input vector and one result: f = varnoke(x)");
  }
  const mxArray* input = prhs[0];
  if (mxGetN(input) != 1 || mxGetM(input) != varnoke::missionVectorSize) {
    mexErrMsgTxt("Expected a column vector of size 22");
  }
  if (!isRealFullDouble(input)) mexErrMsgTxt(notRealDoubleMessage);
  const double* values = mxGetPr(input);

  plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
  double* result = mxGetPr(plhs[0]);

  *result = varnoke::missionObjective({values, varnoke::missionVectorSize});
}
