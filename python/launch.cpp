/*
 * Gives Python the porkchop grid, the launch window scan and two small helpers. The two large
 * functions take the same course: they convert and check their arguments with the GIL held,
 * compute on plain C++ values with it released, then take it back to copy the results into numpy
 * arrays returned in a dict. An std::invalid_argument from building the axes or windows becomes a
 * ValueError carrying its text. Arrays that belong together share their leading indices, so row i
 * of one matches row i of the others.
 */
#include "python/launch.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "python/arguments.h"
#include "python/loaded_problem.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/launch/body_states.h"
#include "varnoke/launch/contours.h"
#include "varnoke/launch/porkchop.h"
#include "varnoke/launch/windows.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace varnoke::python {

namespace {

// numpy leaves the entries of such an array unset, so the caller must write every one before
// returning it.
py::array_t<double> array(std::vector<py::ssize_t> shape) { return py::array_t<double>(shape); }

// The axis of a span, by the step (days) or the count (0: not given).
EpochAxis axisOf(double from, double to, double step, std::size_t count) {
  // A positive step wins even if a count is given: step 5 with count 50 goes by step, step 0 with
  // count 50 by count. With neither, the step is passed on as it is, leaving the verdict to
  // axisWithStep.
  return step > 0.0 || count == 0 ? axisWithStep(from, to, step) : axisWithCount(from, to, count);
}

// The states of a body along an axis, as (count, 3) positions and
// velocities.
py::tuple statesAlong(const BodyStateFunction& body, const EpochAxis& axis) {
  // Creates arrays, so it runs with the GIL held. Row i belongs to axis.at(i).
  py::array_t<double> positions = array({static_cast<py::ssize_t>(axis.count), 3});
  py::array_t<double> velocities = array({static_cast<py::ssize_t>(axis.count), 3});
  // The number of dimensions is checked once here; the accesses below are not bounds-checked and
  // rely on both arrays having axis.count rows and 3 columns.
  auto r = positions.mutable_unchecked<2>();
  auto v = velocities.mutable_unchecked<2>();
  for (std::size_t i = 0; i < axis.count; ++i) {
    const StateVector state = body(axis.at(i));
    const Vector3& position = state.position;
    const Vector3& velocity = state.velocity;
    const py::ssize_t k = static_cast<py::ssize_t>(i);
    r(k, 0) = position.x, r(k, 1) = position.y, r(k, 2) = position.z;
    v(k, 0) = velocity.x, v(k, 1) = velocity.y, v(k, 2) = velocity.z;
  }
  return py::make_tuple(positions, velocities);
}

// Results are indexed by departure first and arrival second. All arguments are checked before the
// grid is computed, so a bad one costs no calculation.
py::dict porkchopArrays(const std::string& departure, const std::string& arrival, double departFrom,
                        double departTo, double arriveFrom, double arriveTo, double step,
                        std::size_t count, const std::string& motion, py::handle threads,
                        const LoadedProblem* problem) {
  // Without a problem a default definition stands in, so the steps below need no null test.
  const ProblemDefinition definition = problem ? problem->definition : ProblemDefinition{};
  BodyCode codes[2];
  const std::string names[] = {departure, arrival};
  for (int k = 0; k < 2; ++k) {
    // Names are looked up in order, so if both are unknown the message names the departure. The
    // custom body's name comes from the definition, which is why that is settled first.
    if (!bodyCodeOfName(names[k], definition.customBodyName, codes[k])) {
      throw py::value_error("porkchop(...): unknown body \"" + names[k] +
                            "\" (a planet, or the custom body of problem)");
    }
  }
  PorkchopRequest request;
  request.departureBody = bodyStates(definition.problem, codes[0]);
  request.arrivalBody = bodyStates(definition.problem, codes[1]);
  request.threads = threadCount(threads, "porkchop(..., threads)");
  // The spelling must match exactly; "Prograde" is refused, not taken as a default.
  if (motion == "prograde" || motion == "retrograde" || motion == "both") {
    request.motion = motion == "prograde"     ? Motion::prograde
                     : motion == "retrograde" ? Motion::retrograde
                                              : Motion::both;
  } else {
    throw py::value_error(
        "porkchop(..., motion): \"prograde\", \"retrograde\" or \"both\", not \"" + motion + "\"");
  }
  // Both axes follow the same step or count, though their spans differ; n and m may therefore
  // differ when a step is given.
  try {
    request.departures = axisOf(departFrom, departTo, step, count);
    request.arrivals = axisOf(arriveFrom, arriveTo, step, count);
  } catch (const std::invalid_argument& e) {
    throw py::value_error(std::string("porkchop(...): ") + e.what());
  }
  PorkchopGrid grid;
  {
    // No Python object may be touched in this block. Its end takes the GIL back, also when an
    // exception leaves it, so the arrays below can be created.
    py::gil_scoped_release unlocked;
    grid = computePorkchop(request);
  }
  // Sizes and epochs come from the grid itself, so the axes returned are those its cells were
  // computed on.
  const py::ssize_t n = static_cast<py::ssize_t>(grid.departures.count);
  const py::ssize_t m = static_cast<py::ssize_t>(grid.arrivals.count);
  py::array_t<double> departures = array({n}), arrivals = array({m});
  for (py::ssize_t i = 0; i < n; ++i) departures.mutable_at(i) = grid.departures.at(i);
  for (py::ssize_t j = 0; j < m; ++j) arrivals.mutable_at(j) = grid.arrivals.at(j);
  // One entry per pair of departure i and arrival j; the two excess velocities have a third axis
  // of length 3 for x, y and z.
  py::array_t<double> flightDays = array({n, m}), c3 = array({n, m}),
                      departureSpeed = array({n, m}), arrivalSpeed = array({n, m}),
                      totalSpeed = array({n, m}), departureExcess = array({n, m, 3}),
                      arrivalExcess = array({n, m, 3}), angle = array({n, m}),
                      semiMajorAxis = array({n, m});
  py::array_t<bool> retrograde({n, m});
  for (py::ssize_t i = 0; i < n; ++i) {
    for (py::ssize_t j = 0; j < m; ++j) {
      const PorkchopTransfer& t = grid.cell(i, j);
      flightDays.mutable_at(i, j) = grid.flightDays(i, j);
      c3.mutable_at(i, j) = t.c3();
      departureSpeed.mutable_at(i, j) = t.departureSpeed();
      arrivalSpeed.mutable_at(i, j) = t.arrivalSpeed();
      totalSpeed.mutable_at(i, j) = t.totalSpeed();
      // Source and target are paired by position, so both lists must keep the same order:
      // departure, then arrival.
      const Vector3* excess[] = {&t.departureExcess, &t.arrivalExcess};
      py::array_t<double>* into[] = {&departureExcess, &arrivalExcess};
      for (int e = 0; e < 2; ++e) {
        into[e]->mutable_at(i, j, 0) = excess[e]->x;
        into[e]->mutable_at(i, j, 1) = excess[e]->y;
        into[e]->mutable_at(i, j, 2) = excess[e]->z;
      }
      angle.mutable_at(i, j) = t.transferAngle;
      semiMajorAxis.mutable_at(i, j) = t.semiMajorAxis;
      retrograde.mutable_at(i, j) = t.retrograde;
    }
  }
  // Evaluated along the grid's own axes, so row i of the departure states fits departures[i] and
  // row j of the arrival states fits arrivals[j].
  const py::tuple departureStates = statesAlong(request.departureBody, grid.departures);
  const py::tuple arrivalStates = statesAlong(request.arrivalBody, grid.arrivals);
  return py::dict("departure_mjd2000"_a = departures, "arrival_mjd2000"_a = arrivals,
                  "flight_days"_a = flightDays, "c3"_a = c3, "departure_vinf"_a = departureSpeed,
                  "arrival_vinf"_a = arrivalSpeed, "total_vinf"_a = totalSpeed,
                  "departure_excess"_a = departureExcess, "arrival_excess"_a = arrivalExcess,
                  "transfer_angle"_a = angle, "semi_major_axis"_a = semiMajorAxis,
                  "retrograde"_a = retrograde, "departure_position"_a = departureStates[0],
                  "departure_velocity"_a = departureStates[1],
                  "arrival_position"_a = arrivalStates[0], "arrival_velocity"_a = arrivalStates[1]);
}

// Every result has one row per window, in the order launchWindows gives them.
py::dict windowArrays(const LoadedProblem& problem, double from, double to, double width,
                      py::handle maxEvaluations, py::handle seed, py::handle threads) {
  std::vector<LaunchWindow> windows;
  try {
    windows = launchWindows(from, to, width);
  } catch (const std::invalid_argument& e) {
    throw py::value_error(std::string("windows(...): ") + e.what());
  }
  Search search;
  // The same search settings go to every window, so max_evals and seed apply to each one and are
  // not shared out: 10 windows with max_evals 1000 are each handed 1000.
  search.stop.maxEvaluations =
      wholeNumber(maxEvaluations, "windows(...)", "max_evals must be a whole number of at least 1",
                  1, UINT64_MAX);
  search.seed =
      wholeNumber(seed, "windows(...)", "seed must be a whole number of at least 0", 0, UINT64_MAX);
  search.threads = threadCount(threads, "windows(..., threads)");
  const py::ssize_t count = static_cast<py::ssize_t>(windows.size());
  const py::ssize_t size = static_cast<py::ssize_t>(problem.size());
  py::array_t<double> first = array({count}), last = array({count}), objective = array({count}),
                      x = array({count, size});
  // Filled by index while the GIL is released; plain C++ results are kept here because numpy
  // arrays are written only after it is held again.
  std::vector<SearchResult> results(windows.size());
  {
    py::gil_scoped_release unlocked;
    // Windows are searched one after the other; the threads setting goes into each search.
    for (std::size_t k = 0; k < windows.size(); ++k) {
      results[k] = searchWindow(problem.definition, windows[k], search);
    }
  }
  for (py::ssize_t k = 0; k < count; ++k) {
    first.mutable_at(k) = windows[k].first;
    last.mutable_at(k) = windows[k].last;
    objective.mutable_at(k) = results[k].objective;
    for (py::ssize_t e = 0; e < size; ++e) {
      // A search without a vector leaves x empty. Its row is filled with NaN, which keeps the
      // array rectangular and avoids indexing an empty vector.
      x.mutable_at(k, e) = results[k].x.empty() ? NAN : results[k].x[e];
    }
  }
  return py::dict("first"_a = first, "last"_a = last, "objective"_a = objective, "x"_a = x);
}

}  // namespace

// Called with the module during import. The argument names given here are the keywords Python
// callers may use, so renaming one breaks such calls.
void defineLaunch(py::module_& m) {
  m.def(
      "read_epoch",
      [](const std::string& text) {
        double epoch = 0.0;
        if (!readEpoch(text, epoch)) {
          // Quotes at most the first 40 bytes of the text, so a long argument does not swamp the
          // message.
          throw py::value_error("\"" + text.substr(0, 40) +
                                "\" is no epoch (MJD2000 days or a date such as 2026-09-01)");
        }
        return epoch;
      },
      "text"_a,
      "read_epoch(text)\n--\n\nMJD2000 days of an epoch text (a number or a date such as "
      "2026-09-01), as the commands read it; ValueError for any other text.");
  // The problem is taken by pointer, so None arrives as nullptr and selects the default
  // definition.
  m.def("porkchop", &porkchopArrays, "departure"_a, "arrival"_a, "depart_from"_a, "depart_to"_a,
        "arrive_from"_a, "arrive_to"_a, "step"_a, "count"_a, "motion"_a, "threads"_a,
        "problem"_a = nullptr,
        "porkchop(departure, arrival, depart_from, depart_to, arrive_from, arrive_to, step, "
        "count, motion, threads, problem=None)\n--\n\nThe arrays of varnoke.porkchop, as a dict "
        "(step 0: by count).");
  // Here the problem is taken by reference, so None is refused with a TypeError before
  // windowArrays runs.
  m.def("windows", &windowArrays, "problem"_a, "from_mjd2000"_a, "to_mjd2000"_a, "width"_a,
        "max_evals"_a, "seed"_a, "threads"_a,
        "windows(problem, from_mjd2000, to_mjd2000, width, max_evals, seed, threads)\n--\n\n"
        "The arrays of varnoke.windows, as a dict.");
  // The Python sequence is copied into a vector by the conversions of pybind11/stl.h.
  m.def(
      "contour_levels",
      [](const std::vector<double>& values, int wanted) { return contourLevels(values, wanted); },
      "values"_a, "wanted"_a = 8,
      "contour_levels(values, wanted=8)\n--\n\nThe contour levels that varnoke porkchop's "
      "charts take by default for these values.");
}

}  // namespace varnoke::python
