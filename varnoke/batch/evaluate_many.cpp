#include "varnoke/batch/evaluate_many.h"

#include <algorithm>
#include <utility>

#include "varnoke/parallel/cpus.h"
#include "varnoke/trajectory/evaluate.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {

namespace {

// Vectors handed out at a time: at most this many, so that claiming a
// block costs nothing next to its evaluations; fewer towards the end of a
// batch (planBlocks), so that it spreads over every thread and the threads
// finish together, those finishing early picking up the slack of
// candidates that iterate longer.
constexpr std::size_t largestBlock = 16;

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

// Each block a share of what is left, 1 / (2 T) for T threads: the blocks
// claimed last, while other threads finish theirs, are the shortest, so
// that no thread starts a long block when the others are nearly done.
void BatchEvaluator::planBlocks(std::size_t count) {
  const std::size_t share = 2 * pool_->size();
  const auto next = [&](std::size_t end) {
    return end + std::clamp<std::size_t>((count - end) / share, 1, largestBlock);
  };
  std::size_t blocks = 0;
  for (std::size_t end = 0; end < count; end = next(end)) ++blocks;
  blockEnds_.clear();
  blockEnds_.reserve(blocks);  // one allocation at most
  for (std::size_t end = 0; end < count;) {
    end = next(end);
    blockEnds_.push_back(end);
  }
}

void BatchEvaluator::evaluate(const double* vectors, std::size_t count, double* objectives) {
  planBlocks(count);
  pool_->forEach(blockEnds_.size(), [&](std::size_t worker, std::size_t item) {
    TrajectoryEvaluator& evaluator = *evaluators_[worker];
    const std::size_t last = blockEnds_[item];
    for (std::size_t j = item == 0 ? 0 : blockEnds_[item - 1]; j < last; ++j) {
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
