// s = varnoke_report(x) as a host sees it: the report document of the
// library as a struct, numbers bit for bit, and the sampled path.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gateway/host/host.h"
#include "testsupport/bits.h"
#include "testsupport/gateway.h"
#include "varnoke/mission/mission.h"
#include "varnoke/report/document.h"
#include "varnoke/trajectory/description.h"
#include "varnoke/trajectory/path.h"

namespace {

using varnoke::host::ArrayClass;
using varnoke::host::ArrayHandle;
using varnoke::host::callGateway;
using varnoke::host::CallOutcome;
using varnoke::host::classOf;
using varnoke::host::field;
using varnoke::host::fieldNames;
using varnoke::host::liveArrayCount;
using varnoke::test::expectRejection;
using varnoke::test::missionMatrix;
using varnoke::test::RejectionCase;
using varnoke::test::rejectionCaseName;
using varnoke::test::reportGateway;
using varnoke::testsupport::bitsOf;
using Json = nlohmann::ordered_json;

const char* const countMessage = "Expected one input vector and one result: s = varnoke_report(x)";
const char* const shapeMessage = "Expected a column vector of size 22";
const char* const classMessage =
    "Expected real double values: convert x with double(x) and full(x)";

const RejectionCase rejectionCases[] = {
    {"NoOutput", 0, 1, ArrayClass::doubleArray, 22, 1, mxREAL, false, countMessage},
    {"TwoOutputs", 2, 1, ArrayClass::doubleArray, 22, 1, mxREAL, false, countMessage},
    {"TwoInputs", 1, 2, ArrayClass::doubleArray, 22, 1, mxREAL, false, countMessage},
    {"RowVector", 1, 1, ArrayClass::doubleArray, 1, 22, mxREAL, false, shapeMessage},
    {"Empty", 1, 1, ArrayClass::doubleArray, 0, 0, mxREAL, false, shapeMessage},
    {"Single", 1, 1, ArrayClass::singleArray, 22, 1, mxREAL, false, classMessage},
    {"Complex", 1, 1, ArrayClass::doubleArray, 22, 1, mxCOMPLEX, false, classMessage},
    {"Sparse", 1, 1, ArrayClass::doubleArray, 22, 1, mxREAL, true, classMessage},
};

class ReportGatewayRejects : public testing::TestWithParam<RejectionCase> {};

TEST_P(ReportGatewayRejects, WithItsMessageAndLeavesNothing) {
  expectRejection(reportGateway(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, ReportGatewayRejects, testing::ValuesIn(rejectionCases),
                         rejectionCaseName);

// The README's sample vector: a good trajectory with every kind of event.
const std::vector<double> sample{1533.11,  4.11104,  0.737055, 0.766931, 365.242,  711.623,
                                 260.904,  730.484,  1850.0,   0.396952, 0.804486, 0.278772,
                                 0.137629, 0.404203, 2.82172,  1.05,     3.27727,  1.18023,
                                 -1.52501, 1.80682,  -1.65377, -1.89387};

// The host's form of a document value: objects as 1x1 structs, lists of
// objects as 1xN struct arrays, lists of numbers as 1xN double rows (null
// as NaN), text as char rows, numbers and truth values as 1x1 doubles.
void expectHostForm(const mxArray* actual, const Json& expected, const std::string& path) {
  SCOPED_TRACE(path);
  ASSERT_NE(actual, nullptr);
  const bool objects = expected.is_object() ||
                       (expected.is_array() && !expected.empty() && expected.front().is_object());
  if (objects) {
    const Json list = expected.is_object() ? Json::array({expected}) : expected;
    ASSERT_EQ(classOf(actual), ArrayClass::structArray);
    ASSERT_EQ(mxGetN(actual), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      for (const auto& item : list[i].items()) {
        expectHostForm(field(actual, i, item.key()), item.value(),
                       path + "(" + std::to_string(i + 1) + ")." + item.key());
      }
    }
  } else if (expected.is_string()) {
    ASSERT_EQ(classOf(actual), ArrayClass::charArray);
    EXPECT_EQ(varnoke::host::text(actual), expected.get<std::string>());
  } else if (expected.is_array() && !expected.empty()) {
    ASSERT_TRUE(mxIsDouble(actual));
    ASSERT_EQ(mxGetN(actual), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const double value = mxGetPr(actual)[i];
      if (expected[i].is_null()) {
        EXPECT_TRUE(std::isnan(value));
      } else {
        EXPECT_EQ(bitsOf(value), bitsOf(expected[i].get<double>())) << "entry " << i;
      }
    }
  } else if (expected.is_number() || expected.is_boolean()) {
    ASSERT_TRUE(mxIsDouble(actual));
    ASSERT_EQ(mxGetM(actual) * mxGetN(actual), 1u);
    const double value =
        expected.is_boolean() ? (expected.get<bool>() ? 1.0 : 0.0) : expected.get<double>();
    EXPECT_EQ(bitsOf(*mxGetPr(actual)), bitsOf(value));
  } else {
    EXPECT_EQ(mxGetM(actual) * mxGetN(actual), 0u);  // null and empty lists: []
  }
}

TEST(ReportGateway, ReturnsTheReportDocumentAndThePath) {
  varnoke::TrajectoryEvaluator evaluator(varnoke::missionProblem());
  const varnoke::DecisionVectorView x(sample.data(), sample.size());
  // The mission's name, as problems/mission.toml gives it.
  Json document =
      varnoke::reportDocument(varnoke::describeTrajectory(evaluator, x), x,
                              "Earth-Earth-Mars-Earth-Earth to a small body, rendezvous");
  const std::vector<varnoke::PathPoint> path =
      varnoke::sampleTrajectoryPath(evaluator.workspace(), 400);
  // The host counts the legs from 1.
  for (Json& leg : document["legs"]) leg["index"] = leg["index"].get<int>() + 1;

  const ArrayHandle input = missionMatrix(sample);
  const CallOutcome outcome = callGateway(reportGateway(), 1, {input.get()});
  ASSERT_FALSE(outcome.rejected) << outcome.message;
  const mxArray* result = outcome.outputs.at(0).get();

  std::vector<std::string> names;
  for (const auto& item : document.items()) names.push_back(item.key());
  names.push_back("path");
  names.push_back("path_pieces");
  EXPECT_EQ(fieldNames(result), names);
  for (const auto& item : document.items()) {
    expectHostForm(field(result, 0, item.key()), item.value(), "s." + item.key());
  }

  const mxArray* points = field(result, 0, "path");
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(mxGetM(points), 3u);
  ASSERT_EQ(mxGetN(points), path.size());
  for (std::size_t k = 0; k < path.size(); ++k) {
    const double* column = mxGetPr(points) + 3 * k;
    EXPECT_EQ(bitsOf(column[0]), bitsOf(path[k].position.x));
    EXPECT_EQ(bitsOf(column[1]), bitsOf(path[k].position.y));
    EXPECT_EQ(bitsOf(column[2]), bitsOf(path[k].position.z));
  }

  // Per leg its coast, then its transfer arc, 401 columns each (400 steps),
  // one after the other over the whole path.
  const mxArray* pieces = field(result, 0, "path_pieces");
  ASSERT_NE(pieces, nullptr);
  ASSERT_EQ(mxGetM(pieces) * mxGetN(pieces), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    SCOPED_TRACE("s.path_pieces(" + std::to_string(k + 1) + ")");
    EXPECT_EQ(varnoke::host::text(field(pieces, k, "kind")), k % 2 == 0 ? "coast" : "arc");
    EXPECT_EQ(*mxGetPr(field(pieces, k, "leg")), static_cast<double>(k / 2 + 1));
    const double* columns = mxGetPr(field(pieces, k, "columns"));
    EXPECT_EQ(columns[0], static_cast<double>(401 * k + 1));
    EXPECT_EQ(columns[1], static_cast<double>(401 * (k + 1)));
  }
  EXPECT_EQ(401u * 10u, path.size());
}

// A vector whose objective is not finite has no trajectory to report: the
// call is refused with the command line's words, as Python refuses it.
TEST(ReportGateway, RefusesAVectorWhoseObjectiveIsNotFinite) {
  std::vector<double> x(sample.begin(), sample.end());
  x[9] = 1.0;  // the first manoeuvre at the very end of its leg: the arc has no time
  const ArrayHandle input = missionMatrix(x);
  const CallOutcome outcome = callGateway(reportGateway(), 1, {input.get()});
  EXPECT_TRUE(outcome.rejected);
  EXPECT_EQ(outcome.message,
            "the objective is nan (a leg without a transfer arc, or a degenerate trajectory): "
            "no report");
}

// The struct owns all its fields: releasing the result releases every
// array the call made, call after call.
TEST(ReportGateway, KeepsOnlyTheResultThatTheCallerHolds) {
  const ArrayHandle input = missionMatrix(sample);
  const std::size_t arraysBefore = liveArrayCount();
  for (int call = 0; call < 100; ++call) {
    const CallOutcome outcome = callGateway(reportGateway(), 1, {input.get()});
    ASSERT_FALSE(outcome.rejected) << outcome.message;
    EXPECT_GT(liveArrayCount(), arraysBefore + 1);
  }
  EXPECT_EQ(liveArrayCount(), arraysBefore);
}

}  // namespace
