#pragma once

#include <cstddef>

namespace varnoke {

// Threads that a batch uses when the caller does not say: the machine's
// hardware concurrency, at least 1.
unsigned defaultBatchThreads();

// Objectives of the fixed mission for many candidates at once, spread over
// threads. The threads claim blocks of 16 candidates as they go, so that
// one that draws slow candidates does not hold up the rest. Each thread
// builds one problem record and one decision vector before its first
// candidate and reuses them for every later one, so the evaluations
// allocate nothing. Every objective is the same double, bit for bit, that
// missionObjective returns for its column, for any number of threads.
//
// Given:
//   columns      count decision vectors of missionVectorSize doubles each,
//                stored one after the other (a column-major
//                missionVectorSize x count matrix, as a host stores it)
//   count        number of candidates, may be 0 (columns is then not read)
//   threads      threads to use, 0 for defaultBatchThreads(); never more
//                than there are blocks; the calling thread is one of them
// Returned (arguments):
//   objectives   count doubles, objectives[j] that of column j (km/s);
//                must not overlap columns
//
// Out of domain: nothing is checked, as for a single evaluation; NaN and
// infinite entries give their objectives, and a candidate whose arc time
// is not positive prints the Lambert solver's line (each line whole, but
// with several threads in no fixed order). Starting a thread may throw
// std::system_error and the set-up std::bad_alloc; threads already started
// are joined before the exception leaves.
void missionObjectives(const double* columns, std::size_t count, double* objectives,
                       unsigned threads = 0);

}  // namespace varnoke
