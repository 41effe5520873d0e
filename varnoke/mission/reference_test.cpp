// The mission's objective and velocity changes against reference values
// computed by an independent implementation of the same model
// (testdata/reference_objectives.txt; its header says what each line holds).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/bits.h"
#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {
namespace {

using testsupport::bitsOf;

struct ReferenceRow {
  int line = 0;
  std::vector<double> x;
  double objective = 0.0;
  std::uint64_t objectiveBits = 0;
  std::vector<double> deltaV;
  bool repaired = false;  // a repaired iteration applies: 1e-9 relative
};

std::vector<double> numbersOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> numbers;
  std::string token;
  while (in >> token) numbers.push_back(std::strtod(token.c_str(), nullptr));
  return numbers;
}

std::vector<ReferenceRow> referenceRows() {
  std::ifstream file(VARNOKE_REFERENCE_FILE);
  std::vector<ReferenceRow> rows;
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    ReferenceRow row;
    row.line = line;
    const std::size_t comment = text.find('#');
    row.repaired =
        comment != std::string::npos && text.find("repaired", comment) != std::string::npos;
    std::istringstream fields(text.substr(0, comment));
    std::string vector, objective, bits, deltaV;
    std::getline(fields, vector, '|');
    std::getline(fields, objective, '|');
    std::getline(fields, bits, '|');
    std::getline(fields, deltaV, '|');
    row.x = numbersOf(vector);
    row.objective = std::strtod(objective.c_str(), nullptr);
    row.objectiveBits = std::strtoull(bits.c_str(), nullptr, 16);
    row.deltaV = numbersOf(deltaV);
    rows.push_back(row);
  }
  return rows;
}

// Bit for bit, a NaN matching any NaN; within 1e-9 relative where a repaired
// iteration applies.
void expectReference(double actual, double expected, bool repaired, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what;
  } else if (repaired) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected)) << what;
  } else {
    EXPECT_EQ(bitsOf(actual), bitsOf(expected))
        << what << ": " << actual << " against " << expected;
  }
}

TEST(MissionReference, ObjectivesAndVelocityChangesMatchTheIndependentValues) {
  const std::vector<ReferenceRow> rows = referenceRows();
  ASSERT_EQ(rows.size(), 200u) << "cannot read " << VARNOKE_REFERENCE_FILE;
  TrajectoryEvaluator evaluator(missionProblem());
  for (const ReferenceRow& row : rows) {
    SCOPED_TRACE("reference line " + std::to_string(row.line));
    ASSERT_EQ(row.x.size(), static_cast<std::size_t>(missionVectorSize));
    ASSERT_EQ(row.deltaV.size(), 7u);
    // The decimal objective and its bit pattern are the same double.
    if (!std::isnan(row.objective)) {
      ASSERT_EQ(bitsOf(row.objective), row.objectiveBits);
    }

    const double objective = evaluator.objective({row.x.data(), row.x.size()});
    expectReference(objective, row.objective, row.repaired, "objective");
    for (std::size_t i = 0; i < 7; ++i) {
      expectReference(evaluator.workspace().deltaV[i], row.deltaV[i], row.repaired,
                      ("velocity change " + std::to_string(i)).c_str());
    }
  }
}

// The same vectors through the batch on one and on two threads: every
// objective the bits of its single evaluation, and so of the reference.
TEST(MissionReference, BatchObjectivesMatchTheSingleEvaluations) {
  const std::vector<ReferenceRow> rows = referenceRows();
  ASSERT_EQ(rows.size(), 200u) << "cannot read " << VARNOKE_REFERENCE_FILE;
  std::vector<double> columns;
  for (const ReferenceRow& row : rows) columns.insert(columns.end(), row.x.begin(), row.x.end());
  TrajectoryEvaluator evaluator(missionProblem());
  for (unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(threads);
    std::vector<double> objectives(rows.size());
    BatchEvaluator(missionProblem(), threads)
        .evaluate(columns.data(), rows.size(), objectives.data());
    for (std::size_t j = 0; j < rows.size(); ++j) {
      EXPECT_EQ(bitsOf(objectives[j]),
                bitsOf(evaluator.objective({rows[j].x.data(), rows[j].x.size()})))
          << "reference line " << rows[j].line;
    }
  }
}

}  // namespace
}  // namespace varnoke
