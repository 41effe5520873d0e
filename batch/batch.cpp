#include "batch/batch.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "batch/threads.h"
#include "gateway/mission.h"
#include "trajectory/evaluate.h"

namespace varnoke {

namespace {

// Columns handed out at a time: large enough that claiming a block costs
// nothing next to its evaluations, small enough that threads finishing
// early pick up the slack of candidates that iterate longer.
constexpr std::size_t blockSize = 16;

// One thread's share: claims blocks until none is left. The record is
// built here, on the thread that writes it, so that records of different
// threads do not share cache lines.
void evaluateBlocks(const double* columns, std::size_t count, double* objectives,
                    std::atomic<std::size_t>& nextColumn) {
  TrajectoryProblem problem = missionProblem();
  DecisionVector x;
  x.entries.resize(missionVectorSize);
  for (;;) {
    const std::size_t first = nextColumn.fetch_add(blockSize, std::memory_order_relaxed);
    if (first >= count) return;
    const std::size_t last = std::min(count, first + blockSize);
    for (std::size_t j = first; j < last; ++j) {
      const double* column = columns + j * missionVectorSize;
      std::copy(column, column + missionVectorSize, x.entries.begin());
      double objective = 0.0;
      evaluateTrajectory(x, problem, objective);
      objectives[j] = objective;
    }
  }
}

}  // namespace

unsigned defaultBatchThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

void missionObjectives(const double* columns, std::size_t count, double* objectives,
                       unsigned threads) {
  const std::size_t blocks = (count + blockSize - 1) / blockSize;
  const std::size_t wanted = threads == 0 ? defaultBatchThreads() : threads;
  const std::size_t used = std::max<std::size_t>(1, std::min(wanted, blocks));

  std::atomic<std::size_t> nextColumn{0};
  runOnThreads(used, [&](std::size_t) { evaluateBlocks(columns, count, objectives, nextColumn); });
}

}  // namespace varnoke
