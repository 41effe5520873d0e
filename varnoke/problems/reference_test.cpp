// Problems of every kind read through problem files: the objectives and
// velocity changes of testdata/general_objectives.txt (240 vectors of 120
// problems from an independent implementation of the model; its header
// gives the fields), bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/bits.h"
#include "testsupport/general_reference.h"
#include "testsupport/problem_text.h"
#include "varnoke/problems/problem_file.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {
namespace {

using testsupport::bitsOf;

TEST(GeneralReference, EveryObjectiveThroughAProblemFile) {
  const std::vector<testsupport::GeneralReferenceRow> rows =
      testsupport::generalReferenceRows(VARNOKE_GENERAL_REFERENCE_FILE);
  ASSERT_EQ(rows.size(), 240u);
  int kinds[5] = {};
  for (const testsupport::GeneralReferenceRow& row : rows) {
    SCOPED_TRACE("line " + std::to_string(row.line));
    ++kinds[static_cast<int>(row.problem.objectiveKind)];
    const std::string text =
        testsupport::problemText(row.problem, testsupport::generalReferenceBox(row.problem));
    const ProblemDefinition definition = parseProblem(text, "reference.toml");
    TrajectoryEvaluator evaluator(definition.problem);
    const double objective = evaluator.objective({row.x.data(), row.x.size()});
    EXPECT_EQ(bitsOf(objective), row.objectiveBits) << objective << "\n" << text;
    const std::vector<double>& deltaV = evaluator.workspace().deltaV;
    ASSERT_EQ(deltaV.size(), row.deltaV.size());
    for (std::size_t k = 0; k < deltaV.size(); ++k) {
      EXPECT_EQ(bitsOf(deltaV[k]), bitsOf(row.deltaV[k])) << "change " << k;
    }
  }
  for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(kinds[kind], 48) << kind;
}

}  // namespace
}  // namespace varnoke
