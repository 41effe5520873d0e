#include "varnoke/batch/evaluate_many.h"

#include <algorithm>
#include <stdexcept>

#include "varnoke/parallel/cpus.h"
#include "varnoke/trajectory/detail/lane_evaluator.h"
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

// About four blocks a thread, a whole number of lanes each.
std::size_t blockFor(std::size_t count, std::size_t threads, unsigned lanes) {
  const std::size_t quarterShare = count / (4 * threads);
  return std::clamp<std::size_t>(quarterShare / lanes * lanes, lanes, largestBlock);
}

unsigned threadsFor(unsigned threads) { return threads == 0 ? defaultBatchThreads() : threads; }

std::size_t checkedVectorSize(const TrajectoryProblem& problem) {
  checkProblem(problem);
  return decisionVectorSize(problem);
}

unsigned checkedLanes(unsigned lanes) {
  if (lanes != 1 && lanes != 2 && lanes != 4) {
    throw std::invalid_argument("a batch evaluates 1, 2 or 4 candidates at once per thread");
  }
  return lanes;
}

}  // namespace

// What one thread evaluates with: one candidate alone, and two or four in
// lockstep.
struct BatchEvaluator::ThreadEvaluators {
  explicit ThreadEvaluators(const TrajectoryProblem& problem)
      : single(problem), pair(problem), quad(problem) {}

  // Objectives of vectors [first, last), lanes at a time while they last,
  // the rest alone.
  void evaluate(const double* vectors, std::size_t vectorSize, std::size_t first, std::size_t last,
                unsigned lanes, double* objectives) {
    std::size_t j = first;
    const auto view = [&](std::size_t k) {
      return DecisionVectorView{vectors + k * vectorSize, vectorSize};
    };
    if (lanes == 4) {
      for (; j + 4 <= last; j += 4) {
        const DecisionVectorView x[4] = {view(j), view(j + 1), view(j + 2), view(j + 3)};
        quad.objectives(x, objectives + j);
      }
    }
    if (lanes >= 2) {
      for (; j + 2 <= last; j += 2) {
        const DecisionVectorView x[2] = {view(j), view(j + 1)};
        pair.objectives(x, objectives + j);
      }
    }
    for (; j < last; ++j) objectives[j] = single.objective(view(j));
  }

  TrajectoryEvaluator single;
  detail::LaneEvaluator<2> pair;
  detail::LaneEvaluator<4> quad;
};

unsigned defaultBatchThreads() { return availableCpus(); }

BatchEvaluator::BatchEvaluator(const TrajectoryProblem& problem, unsigned threads, unsigned lanes)
    : vectorSize_(checkedVectorSize(problem)),
      lanes_(checkedLanes(lanes)),
      evaluators_(threadsFor(threads)),
      pool_(threadsFor(threads)) {
  // Each workspace is allocated by the thread that writes it, so that those
  // of different threads do not share cache lines.
  pool_.run([&](std::size_t worker) {
    evaluators_[worker] = std::make_unique<ThreadEvaluators>(problem);
  });
}

BatchEvaluator::~BatchEvaluator() = default;

void BatchEvaluator::evaluate(const double* vectors, std::size_t count, double* objectives) {
  const std::size_t block = blockFor(count, pool_.size(), lanes_);
  pool_.forEach((count + block - 1) / block, [&](std::size_t worker, std::size_t item) {
    const std::size_t first = item * block;
    const std::size_t last = std::min(count, first + block);
    evaluators_[worker]->evaluate(vectors, vectorSize_, first, last, lanes_, objectives);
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
