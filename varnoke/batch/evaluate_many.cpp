#include "varnoke/batch/evaluate_many.h"

#include <algorithm>
#include <utility>

#include "varnoke/parallel/cpus.h"
#include "varnoke/trajectory/evaluate.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {

namespace {

// Vectors handed out at a time: at most this many, so that claiming a
// block costs nothing next to its evaluations; in a batch of few vectors a
// thread, fewer (blockFor), so that it still spreads over every thread and
// threads finishing early pick up the slack of candidates that iterate
// longer.
constexpr std::size_t largestBlock = 16;

// About four blocks a thread.
std::size_t blockFor(std::size_t count, std::size_t threads) {
  return std::clamp<std::size_t>(count / (4 * threads), 1, largestBlock);
}

unsigned threadsFor(unsigned threads) { return threads == 0 ? defaultBatchThreads() : threads; }

std::size_t checkedVectorSize(const TrajectoryProblem& problem) {
  checkProblem(problem);
  return decisionVectorSize(problem);
}

// The problem checked before any thread starts.
std::shared_ptr<WorkerPool> checkedPool(const TrajectoryProblem& problem, unsigned threads) {
  checkProblem(problem);
  return std::make_shared<WorkerPool>(threadsFor(threads));
}

}  // namespace

unsigned defaultBatchThreads() { return availableCpus(); }

BatchEvaluator::BatchEvaluator(const TrajectoryProblem& problem, unsigned threads)
    : BatchEvaluator(problem, checkedPool(problem, threads)) {}

BatchEvaluator::BatchEvaluator(const TrajectoryProblem& problem, std::shared_ptr<WorkerPool> pool)
    : vectorSize_(checkedVectorSize(problem)), pool_(std::move(pool)), evaluators_(pool_->size()) {
  // Each workspace is allocated by the thread that writes it, so that those
  // of different threads do not share cache lines.
  pool_->run([&](std::size_t worker) {
    evaluators_[worker] = std::make_unique<TrajectoryEvaluator>(problem);
  });
}

BatchEvaluator::~BatchEvaluator() = default;

void BatchEvaluator::evaluate(const double* vectors, std::size_t count, double* objectives) {
  const std::size_t block = blockFor(count, pool_->size());
  pool_->forEach((count + block - 1) / block, [&](std::size_t worker, std::size_t item) {
    TrajectoryEvaluator& evaluator = *evaluators_[worker];
    const std::size_t last = std::min(count, (item + 1) * block);
    for (std::size_t j = item * block; j < last; ++j) {
      objectives[j] = evaluator.objective({vectors + j * vectorSize_, vectorSize_});
    }
  });
}

void evaluateMany(const TrajectoryProblem& problem, const double* vectors, std::size_t count,
                  double* objectives, unsigned threads) {
  const std::size_t blocks = (count + largestBlock - 1) / largestBlock;
  const std::size_t used =
      std::max<std::size_t>(1, std::min<std::size_t>(threadsFor(threads), blocks));
  BatchEvaluator(problem, static_cast<unsigned>(used)).evaluate(vectors, count, objectives);
}

}  // namespace varnoke
