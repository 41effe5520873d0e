// The batch module as a host sees it: loaded from its file, called through
// the in-process host, its rejections read from the host's error call, its
// objectives compared with those of the single-call module.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "gateway/host/host.h"
#include "testsupport/bits.h"
#include "testsupport/gateway.h"
#include "varnoke/mission/mission.h"

namespace {

using varnoke::missionVectorSize;
using varnoke::host::ArrayClass;
using varnoke::host::ArrayHandle;
using varnoke::host::callGateway;
using varnoke::host::CallOutcome;
using varnoke::host::createArray;
using varnoke::host::liveArrayCount;
using varnoke::test::batchGateway;
using varnoke::test::expectRejection;
using varnoke::test::gateway;
using varnoke::test::missionMatrix;
using varnoke::test::RejectionCase;
using varnoke::test::rejectionCaseName;
using varnoke::test::resultRow;
using varnoke::test::sampleVector;
using varnoke::testsupport::bitsOf;

// Calls the batch module through callGateway with calls it must reject, a matrix without columns,
// and matrices whose columns each give one objective. The expected objectives come from
// missionObjective in the test process, or from one call of the single-call module per column.
// They are compared as bit patterns, so that NaN can equal NaN and a difference in the last place
// shows. The host's array count, read around some calls, shows that only the result outlives them.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

const char* const countMessage =
    "Expected one input matrix and one result row: f = varnoke_batch(X)";
const char* const shapeMessage = "Expected a matrix with 22 rows, one decision vector per column";
const char* const classMessage =
    "Expected real double values: convert x with double(x) and full(x)";

// What the single-call module returns for one column.
double singleCallObjective(const double* column) {
  // The braces take the two pointers as a range and copy missionVectorSize values; pointers do not
  // convert to double, so they cannot be read as two elements.
  const ArrayHandle input = missionMatrix({column, column + missionVectorSize});
  const CallOutcome outcome = callGateway(gateway(), 1, {input.get()});
  EXPECT_FALSE(outcome.rejected) << outcome.message;
  // EXPECT_FALSE lets the function go on, and a rejected call has no outputs, so outputs[0] is
  // read only when the call returned.
  return outcome.rejected ? nan : *mxGetPr(outcome.outputs[0].get());
}

// Each row starts from a call with one output and one full real double matrix of 22 rows, and
// breaks one rule, or two where the order of the checks is at stake. The 22x0 single matrix has a
// valid shape, so its class must be checked even though there is no column to evaluate.
const RejectionCase rejectionCases[] = {
    {"NoOutput", 0, 1, ArrayClass::doubleArray, 22, 3, mxREAL, false, countMessage},
    {"TwoOutputs", 2, 1, ArrayClass::doubleArray, 22, 3, mxREAL, false, countMessage},
    {"NoInput", 1, 0, ArrayClass::doubleArray, 22, 3, mxREAL, false, countMessage},
    {"TwoInputs", 1, 2, ArrayClass::doubleArray, 22, 3, mxREAL, false, countMessage},
    {"RowVector", 1, 1, ArrayClass::doubleArray, 1, 22, mxREAL, false, shapeMessage},
    {"TwentyOneRows", 1, 1, ArrayClass::doubleArray, 21, 3, mxREAL, false, shapeMessage},
    {"TwentyThreeRows", 1, 1, ArrayClass::doubleArray, 23, 1, mxREAL, false, shapeMessage},
    {"Transposed", 1, 1, ArrayClass::doubleArray, 3, 22, mxREAL, false, shapeMessage},
    {"Empty", 1, 1, ArrayClass::doubleArray, 0, 0, mxREAL, false, shapeMessage},
    // The shape is checked before the class.
    {"Int32Transposed", 1, 1, ArrayClass::int32Array, 3, 22, mxREAL, false, shapeMessage},
    {"Single", 1, 1, ArrayClass::singleArray, 22, 3, mxREAL, false, classMessage},
    {"SingleWithoutColumns", 1, 1, ArrayClass::singleArray, 22, 0, mxREAL, false, classMessage},
    {"Int32", 1, 1, ArrayClass::int32Array, 22, 3, mxREAL, false, classMessage},
    {"Logical", 1, 1, ArrayClass::logicalArray, 22, 3, mxREAL, false, classMessage},
    {"Char", 1, 1, ArrayClass::charArray, 22, 3, mxREAL, false, classMessage},
    {"Complex", 1, 1, ArrayClass::doubleArray, 22, 3, mxCOMPLEX, false, classMessage},
    {"Sparse", 1, 1, ArrayClass::doubleArray, 22, 3, mxREAL, true, classMessage},
};

class BatchGatewayRejects : public testing::TestWithParam<RejectionCase> {};

TEST_P(BatchGatewayRejects, WithItsMessageAndLeavesNothing) {
  expectRejection(batchGateway(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, BatchGatewayRejects, testing::ValuesIn(rejectionCases),
                         rejectionCaseName);

// Three columns: the sample, one with a later departure, one with NaN.
std::vector<double> threeColumns() {
  std::vector<double> columns = sampleVector();
  std::vector<double> later = sampleVector();
  // Moves entry 0 from -800 to -700.
  later[0] += 100.0;
  std::vector<double> withNaN = sampleVector();
  withNaN[5] = nan;
  columns.insert(columns.end(), later.begin(), later.end());
  columns.insert(columns.end(), withNaN.begin(), withNaN.end());
  return columns;
}

TEST(BatchGateway, ReturnsOneRowOfTheColumnsObjectives) {
  const std::vector<double> columns = threeColumns();
  const ArrayHandle input = missionMatrix(columns);

  const std::vector<double> row = resultRow(callGateway(batchGateway(), 1, {input.get()}), 3);

  // Ends the test here if the row has the wrong length, before row[j] could read past its end.
  ASSERT_EQ(row.size(), 3u);
  for (std::size_t j = 0; j < 3; ++j) {
    const double* column = columns.data() + j * missionVectorSize;
    const varnoke::DecisionVector x{{column, column + missionVectorSize}};
    EXPECT_EQ(bitsOf(row[j]), bitsOf(varnoke::missionObjective(x))) << "column " << j;
  }
}

TEST(BatchGateway, NoColumnsGiveAnEmptyRow) {
  // 22x0 keeps the rule of 22 rows, unlike the 0x0 matrix among the rejections, so this call must
  // return.
  const ArrayHandle input = createArray(ArrayClass::doubleArray, 22, 0);
  const std::size_t arraysBefore = liveArrayCount();
  {
    const CallOutcome outcome = callGateway(batchGateway(), 1, {input.get()});
    EXPECT_TRUE(resultRow(outcome, 0).empty());
    // A row without elements is still an array that outcome owns, so the count stays one higher
    // until the block ends.
    EXPECT_EQ(liveArrayCount(), arraysBefore + 1);
  }
  EXPECT_EQ(liveArrayCount(), arraysBefore);
}

TEST(BatchGateway, KeepsOnlyTheResultThatTheCallerHolds) {
  const ArrayHandle input = missionMatrix(threeColumns());
  // Taken once the input exists, so that the input counts on both sides and only the result makes
  // a difference.
  const std::size_t arraysBefore = liveArrayCount();
  {
    const CallOutcome outcome = callGateway(batchGateway(), 1, {input.get()});
    EXPECT_EQ(liveArrayCount(), arraysBefore + 1);
  }
  EXPECT_EQ(liveArrayCount(), arraysBefore);
}

// Columns that vary every kind of entry, non-finite ones and one whose
// first Lambert arc has no time among them; enough of them that the
// module shares them among threads wherever there is more than one core.
std::vector<double> variedColumns() {
  std::vector<double> columns;
  const std::vector<double> sample = sampleVector();
  for (int j = 0; j < 64; ++j) {
    std::vector<double> column = sample;
    // Goes round the entries in turn: column 0 is the sample itself, and column 23 has entry 1 at
    // 3.5 * 1.23 = 4.305.
    column[j % missionVectorSize] *= 1.0 + 0.01 * j;
    columns.insert(columns.end(), column.begin(), column.end());
  }
  // Pairs of entry index and new value. The index is stored as a double, exact for such small
  // integers, and cast back below.
  const double specials[][2] = {{0, nan}, {1, inf}, {8, -inf}, {21, nan}, {9, 1.0}};
  for (const auto& special : specials) {
    std::vector<double> column = sample;
    column[static_cast<int>(special[0])] = special[1];
    columns.insert(columns.end(), column.begin(), column.end());
  }
  const std::vector<double> allNaN(missionVectorSize, nan);
  columns.insert(columns.end(), allNaN.begin(), allNaN.end());
  return columns;
}

TEST(BatchGateway, EveryColumnBitIdenticalToASingleCall) {
  const std::vector<double> columns = variedColumns();
  // The 64 scaled columns, 5 special ones and the one all NaN make m = 70.
  const std::size_t m = columns.size() / missionVectorSize;
  const ArrayHandle input = missionMatrix(columns);

  const std::vector<double> row = resultRow(callGateway(batchGateway(), 1, {input.get()}), m);

  ASSERT_EQ(row.size(), m);
  for (std::size_t j = 0; j < m; ++j) {
    // The reference evaluates the column alone, so a result that depended on its neighbours or its
    // place in the matrix would differ.
    EXPECT_EQ(bitsOf(row[j]), bitsOf(singleCallObjective(columns.data() + j * missionVectorSize)))
        << "column " << j;
  }
}

}  // namespace
