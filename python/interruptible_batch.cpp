/*
 * Evaluates a batch chunk by chunk: the GIL is released inside a chunk and signals are checked
 * after it, while the results go straight into the caller's array.
 */
#include "python/interruptible_batch.h"

#include <algorithm>
#include <vector>

#include "python/lambert_warnings.h"
#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"

namespace py = pybind11;

namespace varnoke::python {

void evaluateInterruptibly(const DecisionVectors& vectors, unsigned threads, double* objectives,
                           const TrajectoryProblem* problem) {
  const std::size_t size = static_cast<std::size_t>(vectors.size);
  const unsigned used = threads == 0 ? defaultBatchThreads() : threads;
  // With 8 threads a chunk is 32768 vectors, so 100000 vectors run as three full chunks and one of
  // 1696.
  const std::size_t chunk = vectorsPerThreadAndCheck * used;
  std::vector<double> copies;
  // Scratch for one chunk, reused by the next; contiguous vectors are read in place and leave it
  // empty.
  if (!vectors.contiguous()) copies.resize(std::min(chunk, vectors.count) * size);
  const LambertWarnings reports;

  for (std::size_t first = 0; first < vectors.count; first += chunk) {
    const std::size_t n = std::min(chunk, vectors.count - first);
    {
      py::gil_scoped_release released;
      const double* columns = copies.data();
      if (vectors.contiguous()) {
        columns = vectors.firstVector() + first * size;
      } else {
        vectors.gather(first, n, copies.data());
      }
      if (problem == nullptr) {
        missionObjectives(columns, n, objectives + first, threads);
      } else {
        evaluateMany(*problem, columns, n, objectives + first, threads);
      }
    }
    // The scope above has closed, so the GIL is held again, as this check needs.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
  reports.warn();
}

}  // namespace varnoke::python
