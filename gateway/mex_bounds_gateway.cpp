// The host entry point: [lower, upper] = varnoke_bounds(), the mission's
// standard search box as two 22x1 columns.

#include "mex.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"

namespace {

mxArray* column(const double* values) {
  mxArray* array = mxCreateDoubleMatrix(varnoke::missionVectorSize, 1, mxREAL);
  double* data = mxGetPr(array);
  for (int i = 0; i < varnoke::missionVectorSize; ++i) data[i] = values[i];
  return array;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray*[]) {
  if (nrhs != 0 || nlhs > 2) {
    mexErrMsgTxt("Expected no input and two results: [lower, upper] = varnoke_bounds()");
  }
  plhs[0] = column(varnoke::missionBoxLower);
  if (nlhs == 2) plhs[1] = column(varnoke::missionBoxUpper);
}
