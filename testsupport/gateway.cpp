/*
 * Loads the modules under test and checks what calls to them return. Inputs are built as host
 * arrays, a call yields an outcome, and the checks look at its rejection, message and outputs.
 * Each module's entry point is loaded once and kept.
 */
#include "testsupport/gateway.h"

#include <algorithm>

#include "varnoke/mission/mission.h"

namespace varnoke::test {

host::GatewayFunction gateway() {
  static const host::GatewayFunction entry = host::loadGateway(VARNOKE_MODULE_PATH);
  return entry;
}

host::GatewayFunction batchGateway() {
  static const host::GatewayFunction entry = host::loadGateway(VARNOKE_BATCH_MODULE_PATH);
  return entry;
}

host::GatewayFunction reportGateway() {
  static const host::GatewayFunction entry = host::loadGateway(VARNOKE_REPORT_MODULE_PATH);
  return entry;
}

std::vector<double> sampleVector() {
  return {-800.0, 3.5, 0.5, 0.5, 400.0, 400.0, 300.0, 500.0, 1500.0, 0.3, 0.3,
          0.3,    0.3, 0.3, 2.0, 2.0,   2.0,   2.0,   0.5,   0.5,    0.5, 0.5};
}

host::ArrayHandle missionMatrix(const std::vector<double>& columns) {
  // Arrays are stored column by column, so the flat copy puts each candidate in its own column: 44
  // values make a 22x2 matrix. The size must be a multiple of missionVectorSize, as the division
  // drops a remainder but the copy does not.
  host::ArrayHandle matrix = host::createArray(host::ArrayClass::doubleArray, missionVectorSize,
                                               columns.size() / missionVectorSize);
  std::copy(columns.begin(), columns.end(), mxGetPr(matrix.get()));
  return matrix;
}

std::vector<double> resultRow(const host::CallOutcome& outcome, std::size_t m) {
  EXPECT_FALSE(outcome.rejected) << outcome.message;
  if (outcome.rejected || outcome.outputs.size() != 1 || !outcome.outputs[0]) {
    ADD_FAILURE() << "no result in the first output slot";
    return {};
  }
  const mxArray* result = outcome.outputs[0].get();
  EXPECT_TRUE(mxIsDouble(result));
  EXPECT_FALSE(mxIsComplex(result));
  EXPECT_FALSE(mxIsSparse(result));
  EXPECT_EQ(mxGetM(result), 1u);
  EXPECT_EQ(mxGetN(result), m);
  // A failed expectation lets the function run on, so the width is tested again before m values
  // are read.
  if (mxGetN(result) != m) return {};
  const double* values = mxGetPr(result);
  return std::vector<double>(values, values + m);
}

void PrintTo(const RejectionCase& c, std::ostream* os) { *os << c.name; }

std::string rejectionCaseName(const testing::TestParamInfo<RejectionCase>& info) {
  return info.param.name;
}

void expectRejection(host::GatewayFunction gateway, const RejectionCase& c) {
  const host::ArrayHandle input = host::createArray(c.arrayClass, c.m, c.n, c.complexity, c.sparse);
  // Taken after the input exists and compared while it is still alive, so the input cancels out
  // and only arrays left by the call show.
  const std::size_t arraysBefore = host::liveArrayCount();

  const host::CallOutcome outcome =
      host::callGateway(gateway, c.nlhs, std::vector<const mxArray*>(c.inputCount, input.get()));

  EXPECT_TRUE(outcome.rejected);
  EXPECT_EQ(outcome.message, c.message);
  EXPECT_TRUE(outcome.outputs.empty());
  EXPECT_EQ(host::liveArrayCount(), arraysBefore);
}

}  // namespace varnoke::test
