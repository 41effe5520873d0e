/*
 * Runs the two-objective search for Python and computes second objectives for given vectors. A
 * null definition selects the built-in mission in both functions. The search checks its arguments
 * with the GIL held, runs without it, and takes it back after each step to look for signals. An
 * exception raised there is stored, stops the search through a shared flag and is rethrown once
 * the GIL is held again.
 */
#include "python/pareto_front.h"

#include <pybind11/numpy.h>

#include <atomic>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "python/arguments.h"
#include "python/decision_vectors.h"
#include "python/lambert_warnings.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/pareto_search/pareto_search.h"

namespace py = pybind11;

namespace varnoke::python {

namespace {

// The type is tested first, so None or a number gets the same ValueError as an unknown name and
// does not reach the cast.
SecondObjective secondOf(py::handle second, const char* function) {
  SecondObjective kind = SecondObjective::flightTime;
  if (!py::isinstance<py::str>(second) || !readSecondObjective(second.cast<std::string>(), kind)) {
    throw py::value_error(std::string(function) +
                          ": second must be 'flight-time', 'arrival-date' or 'launch-speed'");
  }
  return kind;
}

bool isPositiveAndFinite(double value) { return value > 0.0 && std::isfinite(value); }

}  // namespace

py::tuple paretoFor(const ProblemDefinition* definition, py::handle second, py::handle seed,
                    py::handle maxEvaluations, py::handle timeLimit, py::handle threads,
                    py::handle points) {
  const char* function = "pareto(...)";
  ParetoSearch search;
  search.second = secondOf(second, function);
  search.seed =
      wholeNumber(seed, function, "seed must be a whole number of 0 or more", 0, UINT64_MAX);
  search.stop.maxEvaluations = wholeNumber(
      maxEvaluations, function, "max_evals must be a whole number of 1 or more", 1, UINT64_MAX - 1);
  search.stop.seconds =
      optionalNumber(timeLimit, function, "time_limit must be a number of seconds above 0 or None",
                     std::numeric_limits<double>::infinity(), isPositiveAndFinite);
  search.threads = threadCount(threads, function);
  search.points = static_cast<std::size_t>(
      wholeNumber(points, function, "points must be a whole number from 2 to 1000", 2, 1000));

  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  search.stop.interrupt = &stop;
  // The search calls this without the GIL, so it acquires it before touching Python. Exceptions
  // are kept in failure and not thrown through the search.
  const SweepObserver observer = [&](std::uint64_t, double) {
    py::gil_scoped_acquire held;
    try {
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    } catch (...) {
      failure = std::current_exception();
      stop = true;
    }
  };
  // Holds the mission for the whole run, as searched refers to it when no definition is given.
  const ProblemDefinition mission = definition ? ProblemDefinition{} : missionDefinition();
  const ProblemDefinition& searched = definition ? *definition : mission;
  const Box& box = searched.box;
  SweepResult result;
  const LambertWarnings reports;
  {
    // The block ends before the rethrow and the warning because both need the GIL.
    py::gil_scoped_release released;
    result = paretoFront(searched.problem, box, search, observer);
  }
  // An interrupted run raises and drops its partial front, unlike searchFromPython, which returns
  // its best.
  if (failure) std::rethrow_exception(failure);
  reports.warn();

  const std::size_t m = result.front.size();
  const std::size_t n = box.lower.size();
  py::array_t<double> objectives(static_cast<py::ssize_t>(m));
  py::array_t<double> seconds(static_cast<py::ssize_t>(m));
  py::array_t<double> vectors({static_cast<py::ssize_t>(m), static_cast<py::ssize_t>(n)});
  for (std::size_t j = 0; j < m; ++j) {
    objectives.mutable_data()[j] = result.front[j].objective;
    seconds.mutable_data()[j] = result.front[j].second;
    // Rows are contiguous: with n = 22, the vector of point 2 starts at offset 44. Each x must
    // hold n entries.
    std::copy(result.front[j].x.begin(), result.front[j].x.end(), vectors.mutable_data() + j * n);
  }
  return py::make_tuple(objectives, seconds, vectors, result.evaluations, result.seconds,
                        stopReasonName(result.stopped));
}

py::array_t<double> secondObjectivesFor(const ProblemDefinition* definition, py::handle dvs,
                                        py::handle second) {
  const char* function = "batch_fitness(dvs)";
  const SecondObjective kind = secondOf(second, function);
  const TrajectoryProblem problem = definition ? definition->problem : missionProblem();
  const std::size_t n = decisionVectorSize(problem);
  const DecisionVectors vectors = toDecisionVectors(dvs, Layout::flat, function, n);
  py::array_t<double> values(static_cast<py::ssize_t>(vectors.count));
  std::vector<double> x(n);
  for (std::size_t j = 0; j < vectors.count; ++j) {
    // Copies vector j into x, a buffer reused for each vector.
    vectors.gather(j, 1, x.data());
    values.mutable_data()[j] = secondObjective(kind, problem, x);
  }
  return values;
}

}  // namespace varnoke::python
