#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "testsupport/bits.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"

namespace {

using varnoke::missionVectorSize;
using varnoke::testsupport::bitsOf;

// Box candidates, with one column of NaN in the middle so that the
// comparison also covers a NaN objective.
std::vector<double> candidates(std::size_t count) {
  std::vector<double> columns;
  varnoke::drawBoxCandidates(count, 20260615, columns);
  if (count > 2) {
    const std::size_t middle = count / 2;
    for (int k = 0; k < missionVectorSize; ++k) {
      columns[middle * missionVectorSize + k] = std::numeric_limits<double>::quiet_NaN();
    }
  }
  return columns;
}

// Counts chosen so that the last block is short and, for 2 and 3 threads,
// the count is not a multiple of the thread count; 0 asks for the
// machine's count, which 40 candidates cap at three blocks.
struct BatchCase {
  const char* name;
  unsigned threads;
  std::size_t count;
};

const BatchCase batchCases[] = {
    {"one thread", 1, 37},    {"two threads", 2, 37},
    {"three threads", 3, 37}, {"three threads, many blocks", 3, 101},
    {"one candidate", 3, 1},  {"machine's count", 0, 40},
};

TEST(MissionObjectives, MatchesSingleEvaluationsBitForBitInInputOrder) {
  for (const BatchCase& c : batchCases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> columns = candidates(c.count);
    std::vector<double> objectives(c.count, -1.0);
    varnoke::missionObjectives(columns.data(), c.count, objectives.data(), c.threads);

    for (std::size_t j = 0; j < c.count; ++j) {
      const double* column = columns.data() + j * missionVectorSize;
      const varnoke::DecisionVector x{{column, column + missionVectorSize}};
      EXPECT_EQ(bitsOf(objectives[j]), bitsOf(varnoke::missionObjective(x))) << "column " << j;
    }
  }
}

TEST(MissionObjectives, NoCandidatesWritesNothing) {
  double untouched = -1.0;
  varnoke::missionObjectives(nullptr, 0, &untouched, 2);
  EXPECT_EQ(untouched, -1.0);
}

}  // namespace
