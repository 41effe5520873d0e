#include "batch/batch.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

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

// Joins every started thread on the way out, also when starting a later
// one or the caller's own share throws.
class JoinOnExit {
 public:
  explicit JoinOnExit(std::vector<std::thread>& threads) : threads_(threads) {}
  ~JoinOnExit() {
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  std::vector<std::thread>& threads_;
};

}  // namespace

unsigned defaultBatchThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

void missionObjectives(const double* columns, std::size_t count, double* objectives,
                       unsigned threads) {
  const std::size_t blocks = (count + blockSize - 1) / blockSize;
  const std::size_t wanted = threads == 0 ? defaultBatchThreads() : threads;
  const std::size_t used = std::max<std::size_t>(1, std::min(wanted, blocks));

  std::atomic<std::size_t> nextColumn{0};
  // One slot per helper thread: an exception must not escape a thread
  // (that would terminate the process), so it is carried to the caller.
  std::vector<std::exception_ptr> failures(used - 1);
  std::vector<std::thread> helpers;
  helpers.reserve(used - 1);
  {
    JoinOnExit joinHelpers(helpers);
    for (std::size_t h = 0; h + 1 < used; ++h) {
      helpers.emplace_back([&, h] {
        try {
          evaluateBlocks(columns, count, objectives, nextColumn);
        } catch (...) {
          failures[h] = std::current_exception();
        }
      });
    }
    evaluateBlocks(columns, count, objectives, nextColumn);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace varnoke
