#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "varnoke/parallel/worker_pool.h"
#include "varnoke/trajectory/evaluator.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

// Returned (function value):
//        the threads that a batch uses when the caller does not say:
//        availableCpus() of varnoke/parallel/cpus.h
unsigned defaultBatchThreads();

// Objectives of one problem for many candidates at once, on threads that
// stay alive from one batch to the next, for callers that evaluate many
// batches (an optimiser). The threads claim blocks of up to 16 candidates
// as they go, each a 2T-th of the candidates left for T threads, so that
// the last blocks are short and one thread that draws slow candidates, or
// that the system runs late, does not hold up the rest. Each thread keeps
// its own evaluator, built on that thread, so the evaluations allocate
// nothing (beyond the plan of the blocks, the first time a batch is this
// large).
// Every objective is the same double, bit for bit, that
// TrajectoryEvaluator::objective gives for its vector, for any number of
// threads. One batch at a time.
class BatchEvaluator {
 public:
  // Given:
  //   problem   the problem, checked here (checkProblem)
  //   threads   threads to evaluate on, the calling thread of evaluate
  //             one of them (threads - 1 are started); 0 for
  //             defaultBatchThreads()
  //
  // Out of domain: a problem that cannot be evaluated throws
  // std::invalid_argument before any thread starts; starting a thread may
  // throw std::system_error and the set-up std::bad_alloc.
  explicit BatchEvaluator(const TrajectoryProblem& problem, unsigned threads = 0);
  // The same on a pool that others use too (an optimiser, for its own
  // work between the batches), so that one set of threads serves both and
  // none waits idle beside the other's.
  BatchEvaluator(const TrajectoryProblem& problem, std::shared_ptr<WorkerPool> pool);
  ~BatchEvaluator();

  // Objectives of a batch, bit for bit those of one evaluation each.
  //
  // Given:
  //   vectors      count decision vectors of vectorSize() doubles each,
  //                stored one after the other (a column-major matrix of one
  //                vector per column, as a host stores it)
  //   count        number of candidates, may be 0 (vectors is then not read)
  // Returned (arguments):
  //   objectives   count doubles, objectives[j] that of vector j; must not
  //                overlap vectors
  //
  // Out of domain: the values are not checked, as for a single evaluation;
  // NaN and infinite entries give their objectives, and a candidate whose
  // arc time is not positive prints the Lambert solver's line (each line
  // whole, but with several threads in no fixed order).
  void evaluate(const double* vectors, std::size_t count, double* objectives);

  std::size_t vectorSize() const { return vectorSize_; }
  std::size_t threads() const { return pool_->size(); }

 private:
  std::size_t vectorSize_;
  void planBlocks(std::size_t count);

  std::shared_ptr<WorkerPool> pool_;
  std::vector<std::unique_ptr<TrajectoryEvaluator>> evaluators_;  // one per thread
  std::vector<std::size_t> blockEnds_;  // where each block of a batch ends
};

// One batch on threads of its own: a BatchEvaluator of at most as many
// threads as there are blocks of 16 candidates, used once.
//
// Given:
//   problem               the problem
//   vectors, count        as for BatchEvaluator::evaluate
//   threads               the most threads; 0 for defaultBatchThreads()
// Returned (arguments):
//   objectives            as for BatchEvaluator::evaluate
//
// Out of domain: a problem that cannot be evaluated throws
// std::invalid_argument before anything is written; vectors as for
// BatchEvaluator::evaluate.
void evaluateMany(const TrajectoryProblem& problem, const double* vectors, std::size_t count,
                  double* objectives, unsigned threads = 0);

}  // namespace varnoke
