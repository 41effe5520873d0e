// The module as a host sees it: loaded from its file, called through the
// in-process host, its rejections read from the host's error call.

#include "testsupport/gateway.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gateway/host/host.h"
#include "testsupport/bits.h"
#include "varnoke/mission/mission.h"

namespace {

using varnoke::host::ArrayClass;
using varnoke::host::ArrayHandle;
using varnoke::host::callGateway;
using varnoke::host::CallOutcome;
using varnoke::host::liveArrayCount;
using varnoke::test::expectRejection;
using varnoke::test::gateway;
using varnoke::test::missionMatrix;
using varnoke::test::RejectionCase;
using varnoke::test::rejectionCaseName;
using varnoke::test::resultRow;
using varnoke::test::sampleVector;
using varnoke::testsupport::bitsOf;

// Calls the single-call module through callGateway and holds its one result to missionObjective,
// evaluated directly in the test process on the same 22 values. A table of bad calls covers the
// rejections and a second table the entries that are NaN or infinite, which must be evaluated and
// not rejected. Further tests repeat a call after a different one and count the host's arrays
// around a call. Results are compared as bit patterns, except where the expected objective is NaN.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

const char* const countMessage = "Expected one input vector and one result: f = varnoke(x)";
const char* const shapeMessage = "Expected a column vector of size 22";
const char* const classMessage =
    "Expected real double values: convert x with double(x) and full(x)";

// Gives the reference value without the module or the host: the values go straight into a
// DecisionVector.
double missionObjectiveOf(const std::vector<double>& values) {
  varnoke::DecisionVector x;
  x.entries = values;
  return varnoke::missionObjective(x);
}

// The single output of a call that returned: a 1x1 real double.
double scalarResult(const CallOutcome& outcome) {
  const std::vector<double> row = resultRow(outcome, 1);
  // An empty row yields NaN instead of a read of row[0], which would not exist.
  return row.empty() ? nan : row[0];
}

// Only 22x1 has the right shape here, so 22x2 is rejected for its shape. The rows that test the
// count pass a valid array type and shape, which leaves the number of inputs or outputs as the
// only fault.
const RejectionCase rejectionCases[] = {
    {"NoOutput", 0, 1, ArrayClass::doubleArray, 22, 1, mxREAL, false, countMessage},
    {"TwoOutputs", 2, 1, ArrayClass::doubleArray, 22, 1, mxREAL, false, countMessage},
    {"NoInput", 1, 0, ArrayClass::doubleArray, 22, 1, mxREAL, false, countMessage},
    {"TwoInputs", 1, 2, ArrayClass::doubleArray, 22, 1, mxREAL, false, countMessage},
    {"RowVector", 1, 1, ArrayClass::doubleArray, 1, 22, mxREAL, false, shapeMessage},
    {"TwoColumns", 1, 1, ArrayClass::doubleArray, 22, 2, mxREAL, false, shapeMessage},
    {"TwentyOneRows", 1, 1, ArrayClass::doubleArray, 21, 1, mxREAL, false, shapeMessage},
    {"Empty", 1, 1, ArrayClass::doubleArray, 0, 0, mxREAL, false, shapeMessage},
    // The shape is checked before the class.
    {"Int32RowVector", 1, 1, ArrayClass::int32Array, 1, 22, mxREAL, false, shapeMessage},
    {"Single", 1, 1, ArrayClass::singleArray, 22, 1, mxREAL, false, classMessage},
    {"Int32", 1, 1, ArrayClass::int32Array, 22, 1, mxREAL, false, classMessage},
    {"Logical", 1, 1, ArrayClass::logicalArray, 22, 1, mxREAL, false, classMessage},
    {"Char", 1, 1, ArrayClass::charArray, 22, 1, mxREAL, false, classMessage},
    {"Complex", 1, 1, ArrayClass::doubleArray, 22, 1, mxCOMPLEX, false, classMessage},
    {"Sparse", 1, 1, ArrayClass::doubleArray, 22, 1, mxREAL, true, classMessage},
};

class GatewayRejects : public testing::TestWithParam<RejectionCase> {};

TEST_P(GatewayRejects, WithItsMessageAndLeavesNothing) { expectRejection(gateway(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Table, GatewayRejects, testing::ValuesIn(rejectionCases),
                         rejectionCaseName);

TEST(Gateway, ReturnsTheMissionObjectiveAsOneRealDouble) {
  const ArrayHandle input = missionMatrix(sampleVector());
  const double result = scalarResult(callGateway(gateway(), 1, {input.get()}));
  EXPECT_EQ(bitsOf(result), bitsOf(missionObjectiveOf(sampleVector())));
}

TEST(Gateway, RepeatedCallsAreBitIdentical) {
  std::vector<double> other = sampleVector();
  other[0] += 100.0;
  const ArrayHandle input = missionMatrix(sampleVector());
  const ArrayHandle otherInput = missionMatrix(other);

  const double first = scalarResult(callGateway(gateway(), 1, {input.get()}));
  // A call with entry 0 at -700 instead of -800 comes between the two equal ones; its value is not
  // used. If it left state behind in the module that affects the objective, again would differ
  // from first.
  scalarResult(callGateway(gateway(), 1, {otherInput.get()}));
  const double again = scalarResult(callGateway(gateway(), 1, {input.get()}));

  EXPECT_EQ(bitsOf(again), bitsOf(first));
}

TEST(Gateway, KeepsOnlyTheResultThatTheCallerHolds) {
  const ArrayHandle input = missionMatrix(sampleVector());
  // The input already exists and is counted, so the one extra array inside the block is the
  // result, released with outcome at its end.
  const std::size_t arraysBefore = liveArrayCount();
  {
    const CallOutcome outcome = callGateway(gateway(), 1, {input.get()});
    EXPECT_EQ(liveArrayCount(), arraysBefore + 1);
  }
  EXPECT_EQ(liveArrayCount(), arraysBefore);
}

// Entries that are not finite pass through unchecked into the evaluation.
struct NonFiniteCase {
  const char* name;
  // Counted from zero within the 22 entries of the decision vector.
  int index;
  double value;
};

const NonFiniteCase nonFiniteCases[] = {
    {"NaN departure epoch", 0, nan},
    {"infinite leg duration", 4, inf},
    {"negative infinite flyby radius", 14, -inf},
    {"NaN plane angle", 21, nan},
};

TEST(Gateway, AcceptsNaNAndInfiniteEntries) {
  for (const NonFiniteCase& c : nonFiniteCases) {
    // Adds the case's name to failure messages, since one test runs all the cases in a loop.
    SCOPED_TRACE(c.name);
    std::vector<double> values = sampleVector();
    // The other 21 entries keep their sample values, so each case tests one non-finite entry
    // alone.
    values[c.index] = c.value;
    const ArrayHandle input = missionMatrix(values);

    const double result = scalarResult(callGateway(gateway(), 1, {input.get()}));

    const double expected = missionObjectiveOf(values);
    // NaN has many bit patterns, so here the result need only be NaN too. Any other objective, an
    // infinite one included, must match bit for bit.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(result));
    } else {
      EXPECT_EQ(bitsOf(result), bitsOf(expected));
    }
  }
}

}  // namespace
