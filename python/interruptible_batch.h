#pragma once

#include <cstddef>

#include "python/decision_vectors.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke::python {

// Vectors evaluated per thread between two checks for a pending signal:
// about 50 ms of work, so that Ctrl-C interrupts a batch well within a
// second, while starting the threads again costs next to nothing.
constexpr std::size_t vectorsPerThreadAndCheck = 4096;

// The mission's objectives of many decision vectors, on threads, with the
// GIL released while they are evaluated: missionObjectives on chunks of the
// vectors, with a check for signals (Ctrl-C) between chunks. Vectors that do
// not lie one after the other are copied a chunk at a time.
//
// Given:
//   vectors      the decision vectors
//   threads      threads to use, 0 for one per CPU this process may use
// Returned (arguments):
//   objectives   vectors.count doubles, bit for bit missionObjective of
//                each vector
//
// Must be called with the GIL held. A signal whose handler raises (Ctrl-C:
// KeyboardInterrupt) ends the evaluation after the current chunk with
// pybind11::error_already_set; objectives is then written only in part.
//
// With a problem, that problem's objectives (evaluateMany) instead.
void evaluateInterruptibly(const DecisionVectors& vectors, unsigned threads, double* objectives,
                           const TrajectoryProblem* problem = nullptr);

}  // namespace varnoke::python
