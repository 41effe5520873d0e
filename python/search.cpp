#include "python/search.h"

#include <atomic>
#include <exception>
#include <limits>

#include "python/decision_vectors.h"
#include "python/lambert_warnings.h"

namespace py = pybind11;

namespace varnoke::python {

SearchResult searchFromPython(const ProblemDefinition& definition, Search search,
                              py::handle callback, std::string& stopped, std::uint64_t& steps) {
  steps = 0;
  std::atomic<bool> stop{false};
  std::exception_ptr failure;  // a signal's or the callback's exception
  double reported = std::numeric_limits<double>::infinity();
  RunObservers observers;
  observers.stepped = [&](const RetryOptimizer& o, double seconds) {
    ++steps;
    py::gil_scoped_acquire held;
    try {
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
      if (!callback.is_none() && o.hasBest() && o.bestValue() < reported) {
        reported = o.bestValue();
        if (py::bool_(callback(arrayOf(o.bestPoint().data(), o.bestPoint().size()), o.bestValue(),
                               o.evaluations(), seconds, steps))) {
          stop = true;
        }
      }
    } catch (...) {
      failure = std::current_exception();
      stop = true;
    }
  };
  search.stop.interrupt = &stop;

  SearchResult result;
  const LambertWarnings reports;
  {
    py::gil_scoped_release released;
    result = optimizeProblem(definition, search, observers);
  }
  if (failure) {
    // Ctrl-C ends the run with its best, which the caller raises with the
    // interrupt; any other exception passes through as it is.
    try {
      std::rethrow_exception(failure);
    } catch (py::error_already_set& error) {
      if (!error.matches(PyExc_KeyboardInterrupt)) throw;
    }
    stopped = "interrupted";
    return result;
  }
  reports.warn();
  // What else interrupts the run is the callback.
  stopped = result.stopped == StopReason::interrupted ? "callback" : stopReasonName(result.stopped);
  return result;
}

}  // namespace varnoke::python
