#include "batch/evaluate_many.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "batch/threads.h"
#include "trajectory/evaluate.h"
#include "trajectory/evaluator.h"

namespace varnoke {

namespace {

// Vectors handed out at a time: large enough that claiming a block costs
// nothing next to its evaluations, small enough that threads finishing
// early pick up the slack of candidates that iterate longer.
constexpr std::size_t blockSize = 16;

// One thread's share: claims blocks until none is left. The evaluator is
// built here, on the thread that writes it, so that the workspaces of
// different threads do not share cache lines.
void evaluateBlocks(const TrajectoryProblem& problem, const double* vectors, std::size_t count,
                    double* objectives, std::atomic<std::size_t>& nextVector) {
  TrajectoryEvaluator evaluator(problem);
  const std::size_t size = evaluator.vectorSize();
  for (;;) {
    const std::size_t first = nextVector.fetch_add(blockSize, std::memory_order_relaxed);
    if (first >= count) return;
    const std::size_t last = std::min(count, first + blockSize);
    for (std::size_t j = first; j < last; ++j) {
      objectives[j] = evaluator.objective({vectors + j * size, size});
    }
  }
}

}  // namespace

unsigned defaultBatchThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

void evaluateMany(const TrajectoryProblem& problem, const double* vectors, std::size_t count,
                  double* objectives, unsigned threads) {
  checkProblem(problem);
  const std::size_t blocks = (count + blockSize - 1) / blockSize;
  const std::size_t wanted = threads == 0 ? defaultBatchThreads() : threads;
  const std::size_t used = std::max<std::size_t>(1, std::min(wanted, blocks));

  std::atomic<std::size_t> nextVector{0};
  runOnThreads(
      used, [&](std::size_t) { evaluateBlocks(problem, vectors, count, objectives, nextVector); });
}

}  // namespace varnoke
