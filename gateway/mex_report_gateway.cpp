// The host entry point: s = varnoke_report(x) for a 22x1 real double
// column x, the report document of its trajectory as a struct, with the
// legs counted from 1 as the host counts, s.path, the sampled path (3 x K,
// km), and s.path_pieces, its coasts and transfer arcs.
//
// The host's error call never returns, so every check runs before anything
// is allocated and no object with a destructor is alive at an error call.

#include "gateway/real_double_input.h"
#include "gateway/report_struct.h"
#include "mex.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission_search/mission_search.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nlhs != 1 || nrhs != nlhs) {
    mexErrMsgTxt("Expected one input vector and one result: s = varnoke_report(x)");
  }
  const mxArray* input = prhs[0];
  if (mxGetN(input) != 1 || mxGetM(input) != varnoke::missionVectorSize) {
    mexErrMsgTxt("Expected a column vector of size 22");
  }
  if (!isRealFullDouble(input)) mexErrMsgTxt(notRealDoubleMessage);
  char message[200] = "";
  mxArray* result =
      reportOf(varnoke::missionDefinition(), {mxGetPr(input), varnoke::missionVectorSize}, message);
  if (result == nullptr) mexErrMsgTxt(message);
  plhs[0] = result;
}
