#pragma once

#include <cstddef>

namespace varnoke {

// Threads that a batch uses when the caller does not say: the machine's
// hardware concurrency, at least 1.
unsigned defaultBatchThreads();

// Objectives of the fixed mission for many candidates at once, spread over
// threads. Each thread builds one problem record and one decision vector
// before its first candidate and reuses them for every later one, so the
// evaluations themselves allocate nothing. Every objective is the same
// double, bit for bit, that missionObjective returns for its column, for
// any number of threads.
//
// Given:
//   columns      count decision vectors of missionVectorSize doubles each,
//                stored one after the other (a column-major
//                missionVectorSize x count matrix); nothing is validated
//   count        number of candidates, may be 0
//   threads      threads to use, 0 for defaultBatchThreads(); never more
//                than there are blocks of candidates to share
// Returned (arguments):
//   objectives   count doubles, objectives[j] that of column j (km/s);
//                must not overlap columns
//
// Candidates whose arc time is not positive print the Lambert solver's
// line, as a single evaluation does; with several threads such lines may
// interleave. Thread creation may throw std::system_error and the set-up
// std::bad_alloc; threads already started are joined first.
void missionObjectives(const double* columns, std::size_t count, double* objectives,
                       unsigned threads = 0);

}  // namespace varnoke
