#pragma once

#include <cstddef>

#include "trajectory/problem.h"

namespace varnoke {

// Threads that a batch uses when the caller does not say: the machine's
// hardware concurrency, at least 1.
unsigned defaultBatchThreads();

// Objectives of one problem for many candidates at once, spread over
// threads. The threads claim blocks of 16 candidates as they go, so that
// one that draws slow candidates does not hold up the rest. Each thread
// builds one TrajectoryEvaluator before its first candidate and reuses it,
// so the evaluations allocate nothing. Every objective is the same double,
// bit for bit, that TrajectoryEvaluator::objective gives for its vector,
// for any number of threads.
//
// Given:
//   problem      the problem, checked once before any thread starts
//   vectors      count decision vectors of decisionVectorSize(problem)
//                doubles each, stored one after the other (a column-major
//                matrix of one vector per column, as a host stores it)
//   count        number of candidates, may be 0 (vectors is then not read)
//   threads      threads to use, 0 for defaultBatchThreads(); never more
//                than there are blocks; the calling thread is one of them
// Returned (arguments):
//   objectives   count doubles, objectives[j] that of vector j; must not
//                overlap vectors
//
// A problem that cannot be evaluated throws std::invalid_argument before
// anything is written. The values are not checked, as for a single
// evaluation; NaN and infinite entries give their objectives, and a
// candidate whose arc time is not positive prints the Lambert solver's line
// (each line whole, but with several threads in no fixed order). Starting a
// thread may throw std::system_error and the set-up std::bad_alloc; threads
// already started are joined before the exception leaves.
void evaluateMany(const TrajectoryProblem& problem, const double* vectors, std::size_t count,
                  double* objectives, unsigned threads = 0);

}  // namespace varnoke
