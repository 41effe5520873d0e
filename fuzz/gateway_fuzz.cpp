// A host entry point through the in-process host, on calls of every shape:
// zero to two outputs, zero to three inputs, each of any class, real or
// complex, full or sparse, of any small size, its doubles raw from the
// input. Built once with each gateway, VARNOKE_GATEWAY naming it: 0 for
// f = varnoke(x), 1 for f = varnoke_batch(X), 2 for s = varnoke_report(x).
// A call is accepted exactly by the documented rule, one output of one real
// full double input of 22 rows (and one column but for varnoke_batch), and
// then gives, bit for bit, the mission's objective of every column (a 1x1
// struct for varnoke_report); a rejected call gives a message and no
// output; either way no array is left allocated.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/silent_lambert.h"
#include "gateway/host/host.h"
#include "varnoke/mission/mission.h"

namespace {

using varnoke::fuzz::check;
using varnoke::fuzz::FuzzInput;
using varnoke::fuzz::sameBits;
using varnoke::host::ArrayClass;
using varnoke::host::ArrayHandle;

constexpr bool batchGateway = VARNOKE_GATEWAY == 1;
constexpr bool reportGateway = VARNOKE_GATEWAY == 2;
constexpr mwSize rows = varnoke::missionVectorSize;

struct InputArray {
  ArrayHandle array;
  bool realFullDouble;
};

InputArray arrayFrom(FuzzInput& input) {
  const ArrayClass classes[] = {ArrayClass::doubleArray, ArrayClass::singleArray,
                                ArrayClass::int32Array, ArrayClass::logicalArray,
                                ArrayClass::charArray};
  const unsigned chosenClass = input.below(8);  // double more often than the others
  const ArrayClass arrayClass = chosenClass < 5 ? classes[chosenClass] : ArrayClass::doubleArray;
  const bool complex = input.below(8) == 0;
  const bool sparse = input.below(8) == 0;
  // Mostly the 22 rows that the gateways expect, sometimes any up to 40;
  // up to 6 columns, far more than enough for every rule.
  const mwSize m = input.below(2) != 0 ? rows : input.below(41);
  const mwSize n = input.below(7);
  ArrayHandle array =
      varnoke::host::createArray(arrayClass, m, n, complex ? mxCOMPLEX : mxREAL, sparse);
  if (arrayClass == ArrayClass::doubleArray) {
    double* values = mxGetPr(array.get());
    for (mwSize i = 0; i < m * n; ++i) values[i] = input.next<double>();
  }
  const bool realFullDouble = arrayClass == ArrayClass::doubleArray && !complex && !sparse;
  return {std::move(array), realFullDouble};
}

bool acceptedByTheRule(int nlhs, const std::vector<InputArray>& inputs) {
  if (nlhs != 1 || inputs.size() != 1) return false;
  const mxArray* x = inputs[0].array.get();
  if (mxGetM(x) != rows || (!batchGateway && mxGetN(x) != 1)) return false;
  if (!inputs[0].realFullDouble) return false;
  // The report refuses a vector without a trajectory to describe.
  return !reportGateway || std::isfinite(varnoke::missionObjective({mxGetPr(x), rows}));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varnoke::fuzz::silenceLambertReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::size_t arraysBefore = varnoke::host::liveArrayCount();
  {
    const int nlhs = static_cast<int>(input.below(3));
    std::vector<InputArray> inputs(input.below(4));
    for (InputArray& in : inputs) in = arrayFrom(input);
    std::vector<const mxArray*> arguments;
    for (const InputArray& in : inputs) arguments.push_back(in.array.get());

    const bool accepted = acceptedByTheRule(nlhs, inputs);
    const varnoke::host::CallOutcome outcome =
        varnoke::host::callGateway(mexFunction, nlhs, arguments);
    check(outcome.rejected != accepted, "the call was accepted or rejected against the rule");
    if (outcome.rejected) {
      check(!outcome.message.empty() && outcome.outputs.empty(),
            "a rejection without a message, or with outputs");
    } else if (reportGateway) {
      const mxArray* s = outcome.outputs.at(0).get();
      check(s != nullptr && varnoke::host::classOf(s) == ArrayClass::structArray &&
                mxGetM(s) == 1 && mxGetN(s) == 1,
            "the report is not a 1x1 struct");
    } else {
      const mxArray* x = arguments[0];
      const mwSize columns = mxGetN(x);
      const mxArray* f = outcome.outputs.at(0).get();
      check(f != nullptr && mxIsDouble(f) && !mxIsComplex(f) && !mxIsSparse(f) && mxGetM(f) == 1 &&
                mxGetN(f) == columns,
            "the result is not a real double row of one entry per column");
      for (mwSize j = 0; j < columns; ++j) {
        const double expected = varnoke::missionObjective({mxGetPr(x) + j * rows, rows});
        check(sameBits(mxGetPr(f)[j], expected), "a result differs from the mission's objective");
      }
    }
  }
  check(varnoke::host::liveArrayCount() == arraysBefore, "the call left arrays allocated");
  return 0;
}
