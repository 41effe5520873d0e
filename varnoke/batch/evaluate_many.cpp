#include "varnoke/batch/evaluate_many.h"

#include <algorithm>
#include <atomic>

#include "varnoke/parallel/threads.h"
#include "varnoke/trajectory/evaluate.h"

namespace varnoke {

namespace {

// Vectors handed out at a time: large enough that claiming a block costs
// nothing next to its evaluations, small enough that threads finishing
// early pick up the slack of candidates that iterate longer.
constexpr std::size_t blockSize = 16;

unsigned threadsFor(unsigned threads) { return threads == 0 ? defaultBatchThreads() : threads; }

std::size_t checkedVectorSize(const TrajectoryProblem& problem) {
  checkProblem(problem);
  return decisionVectorSize(problem);
}

}  // namespace

unsigned defaultBatchThreads() { return availableCpus(); }

BatchEvaluator::BatchEvaluator(const TrajectoryProblem& problem, unsigned threads)
    : vectorSize_(checkedVectorSize(problem)),
      evaluators_(threadsFor(threads)),
      pool_(threadsFor(threads)) {
  // Each workspace is allocated by the thread that writes it, so that those
  // of different threads do not share cache lines.
  pool_.run([&](std::size_t worker) {
    evaluators_[worker] = std::make_unique<TrajectoryEvaluator>(problem);
  });
}

void BatchEvaluator::evaluate(const double* vectors, std::size_t count, double* objectives) {
  if (count == 0) return;
  std::atomic<std::size_t> nextVector{0};
  pool_.run([&](std::size_t worker) {
    TrajectoryEvaluator& evaluator = *evaluators_[worker];
    for (;;) {
      const std::size_t first = nextVector.fetch_add(blockSize, std::memory_order_relaxed);
      if (first >= count) return;
      const std::size_t last = std::min(count, first + blockSize);
      for (std::size_t j = first; j < last; ++j) {
        objectives[j] = evaluator.objective({vectors + j * vectorSize_, vectorSize_});
      }
    }
  });
}

void evaluateMany(const TrajectoryProblem& problem, const double* vectors, std::size_t count,
                  double* objectives, unsigned threads) {
  const std::size_t blocks = (count + blockSize - 1) / blockSize;
  const std::size_t used =
      std::max<std::size_t>(1, std::min<std::size_t>(threadsFor(threads), blocks));
  BatchEvaluator(problem, static_cast<unsigned>(used)).evaluate(vectors, count, objectives);
}

}  // namespace varnoke
