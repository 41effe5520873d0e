// The varnoke._core extension: the mission's objective for numpy arrays.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "python/arguments.h"
#include "python/decision_vectors.h"
#include "python/interruptible_batch.h"
#include "python/lambert_warnings.h"
#include "python/launch.h"
#include "python/loaded_problem.h"
#include "python/pareto_front.h"
#include "python/search.h"
#include "python/single_vector.h"
#include "varnoke/astro/constants.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"
#include "varnoke/pareto/front.h"
#include "varnoke/problems/layout.h"
#include "varnoke/problems/problem_file.h"
#include "varnoke/report/document.h"
#include "varnoke/report/html_view.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace varnoke::python {

namespace {

// Allocates one float64 per vector and lets evaluateInterruptibly write straight into that memory,
// so results are not copied afterwards. The array starts uninitialised; if the evaluation throws,
// the array is destroyed with the exception and no partly filled result reaches Python. It creates
// a Python object, so the caller must hold the GIL. No vectors give an array of shape (0,).
py::array_t<double> objectivesOf(const DecisionVectors& vectors, unsigned threads) {
  py::array_t<double> objectives(static_cast<py::ssize_t>(vectors.count));
  evaluateInterruptibly(vectors, threads, objectives.mutable_data());
  return objectives;
}

// Each docstring opens with "name(parameters)\n--\n\n", from which Python
// takes the signature that inspect.signature reads, and goes on in the
// numpydoc sections.
const char* const objectiveDoc = R"(objective(x)
--

Total velocity change (km/s) of the mission for one decision vector.

Parameters
----------
x : array_like, shape (22,)
    A sequence or array of 22 real numbers, of any integer or floating
    dtype that converts to float64 exactly:

    ========  ==========================================================
    x[0]      departure epoch (MJD2000 days)
    x[1]      launch hyperbolic excess speed (km/s)
    x[2]      launch direction u: in-plane angle 2 pi u
    x[3]      launch direction v: out-of-plane angle acos(2 v - 1) - pi/2
    x[4:9]    durations of the five legs, Earth to Earth, Earth to Mars,
              Mars to Earth, Earth to Earth, Earth to small body (days)
    x[9:14]   fraction of each leg flown before its deep-space manoeuvre
    x[14:18]  pericentre radius of the flybys of Earth, Mars, Earth,
              Earth, in radii of the body flown by
    x[18:22]  plane angle of the same four flybys (rad)
    ========  ==========================================================

Returns
-------
float
    The sum of the five deep-space manoeuvres and the speed relative to
    the small body on arrival (km/s); the launch excess speed shapes the
    trajectory but is not counted. The values are not checked: NaN or
    infinities are evaluated and may give NaN or infinity, as a degenerate
    trajectory does. A leg whose transfer arc has no positive time of
    flight gives NaN and one RuntimeWarning.

Raises
------
TypeError
    For input that is not real numbers (complex, bool, text, objects).
ValueError
    For another shape or a value without an exact float64 equivalent.

See Also
--------
objectives : many vectors at once, on threads.
bounds : the standard search box.

Notes
-----
The GIL is released during the evaluation.

Examples
--------
>>> import varnoke
>>> lower, upper = varnoke.bounds()
>>> f = varnoke.objective((lower + upper) / 2)
>>> f > 0
True
)";

const char* const objectivesDoc = R"(objectives(X, threads=None)
--

Objectives (km/s) of many decision vectors, one per row of X.

Parameters
----------
X : array_like, shape (m, 22)
    One decision vector per row (see objective for the 22 entries), m >= 0,
    of any strides and of any integer or floating dtype that converts to
    float64 exactly.
threads : int, optional
    Threads to evaluate on, a whole number from 1 to 65536; None (the
    default) for one per CPU this process may use (its affinity mask, and
    its control group's CPU quota where one is set).

Returns
-------
numpy.ndarray, shape (m,)
    float64; entry j is, bit for bit, objective(X[j]), for every thread
    count.

Raises
------
TypeError
    As objective does, and for a thread count that is no whole number.
ValueError
    As objective does, and for a thread count outside 1 to 65536.
KeyboardInterrupt
    On Ctrl-C, within a fraction of a second of a long batch.

Notes
-----
The GIL is released while the vectors are evaluated. Legs without a
positive arc time give NaN and one RuntimeWarning for the call, which
counts them.

Examples
--------
>>> import numpy as np, varnoke
>>> lower, upper = varnoke.bounds()
>>> X = np.random.default_rng(1).uniform(lower, upper, size=(1000, 22))
>>> varnoke.objectives(X, threads=2).shape
(1000,)
)";

const char* const columnObjectivesDoc = R"(column_objectives(X, threads=None)
--

Objectives (km/s) of decision vectors given as the columns of X.

The form that scipy.optimize calls, so that this function can be passed to
it as it is: scipy.optimize.differential_evolution(..., vectorized=True)
passes its candidates as columns, scipy.optimize.minimize and the
polishing step pass one vector.

Parameters
----------
X : array_like, shape (22, S) or (22,)
    One decision vector per column, or one vector.
threads : int, optional
    As for objectives.

Returns
-------
numpy.ndarray, shape (S,), or float
    For X of shape (22, S), a float64 array whose entry j is bit for bit
    objective(X[:, j]); for X of shape (22,), the float objective(X).

Raises
------
TypeError, ValueError
    As objectives does.

Examples
--------
>>> import numpy as np, varnoke
>>> lower, upper = varnoke.bounds()
>>> varnoke.column_objectives(np.column_stack([lower, upper])).shape
(2,)
)";

// Entry 1 of the result belongs to dvs[22:44], so a flat array of 44 numbers gives two objectives.
const char* const flatObjectivesDoc = R"(flat_objectives(dvs, threads=None)
--

Objectives (km/s) of decision vectors stored one after the other.

Parameters
----------
dvs : array_like, shape (22 m,)
    The vectors one after the other in a flat array.
threads : int, optional
    As for objectives.

Returns
-------
numpy.ndarray, shape (m,)
    Entry j is bit for bit objective(dvs[22 j : 22 j + 22]).

Raises
------
TypeError, ValueError
    As objectives does.

See Also
--------
Problem.batch_fitness : built on it.
)";

const char* const boundsDoc = R"(bounds()
--

The mission's standard search box.

Returns
-------
(lower, upper) : tuple of numpy.ndarray, shape (22,) each
    float64, entry by entry in the units of objective's entries (days,
    km/s, fractions, radius factors, rad). Each call returns new arrays.

Examples
--------
>>> import varnoke
>>> lower, upper = varnoke.bounds()
>>> bool((lower < upper).all()), lower.shape
(True, (22,))
)";

const char* const reportJsonDoc = R"(report_json(x)
--

The report of the trajectory of one decision vector as one line of JSON.

The document of varnoke report --format json (without its source and
line), every number written to read back as the same double; varnoke.report
gives it as a dict.

Parameters
----------
x : array_like, shape (22,)
    As for objective.

Returns
-------
str

Raises
------
ValueError
    Where the objective is not finite (no report), and as objective does
    for malformed input.
TypeError
    As objective does.
)";

// The fifth item, stopped, names what ended the run, and after Ctrl-C it is "interrupted": the
// tuple then still carries the best point found. The last item counts optimiser steps, which is a
// different number from evaluations.
const char* const optimizeDoc =
    R"(optimize(seed, max_evals, target, time_limit, threads, callback)
--

The retry optimiser of varnoke optimize on the mission's standard box.

varnoke.optimize wraps it; its help tells the parameters.

Returns
-------
tuple
    (x, objective, evaluations, seconds, stopped, steps).
)";

const char* const plotDataDoc = R"(plot_data(x, view)
--

What a picture of the trajectory of x shows, as varnoke plot draws it.

varnoke.plot draws it with matplotlib.

Parameters
----------
x : array_like, shape (22,)
    As for objective.
view : {"top", "side"}

Returns
-------
dict
    title, caption, path_km (K x 3, per leg a coast and a transfer arc of
    equal length), pieces (their number), orbits (name, colour,
    points_km), markers (manoeuvre, colour, position_km, size in pixels of
    varnoke plot's picture, label, labelled: whether the label is drawn),
    notes and colours.

Raises
------
ValueError
    For another view, where the objective is not finite (nothing to
    draw), and as objective does for malformed input.
TypeError
    As objective does.
)";

const char* const plotPageDoc = R"(plot_page(x)
--

The 3-D view of the trajectory of x as one self-contained web page.

The page that varnoke plot -o FILE.html writes; varnoke.plot_html writes
it to a file.

Parameters
----------
x : array_like, shape (22,)
    As for objective.

Returns
-------
str
    The page (HTML).

Raises
------
ValueError
    Where the objective is not finite (nothing to draw), and as objective
    does for malformed input.
TypeError
    As objective does.
)";

py::tuple rgb(const Colour& c) { return py::make_tuple(c.r, c.g, c.b); }

// The components are first laid side by side in a local array because arrayOf reads a pointer and
// a count.
py::array_t<double> vectorArray(const Vector3& v) {
  const double entries[3] = {v.x, v.y, v.z};
  return arrayOf(entries, 3);
}

// Writes one row per point, in the order of the vector, with the columns x, y, z. The second
// dimension is fixed at 3, so an empty list gives shape (0, 3) and column indexing still works in
// Python.
py::array_t<double> pointsArray(const std::vector<Vector3>& points) {
  py::array_t<double> array({static_cast<py::ssize_t>(points.size()), py::ssize_t{3}});
  // The unchecked view tests once that the array is writeable and has two dimensions, then skips
  // bounds checks on each access. The loop has to keep within the shape itself: i stays below
  // points.size() and the column is 0, 1 or 2.
  auto out = array.mutable_unchecked<2>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    out(i, 0) = points[i].x;
    out(i, 1) = points[i].y;
    out(i, 2) = points[i].z;
  }
  return array;
}

// Flattens the plot data into dicts, lists, tuples and arrays, so Python can draw it without
// bindings for the C++ plot types. The view affects just the caption; the coordinates are
// three-dimensional and the same for top and side, which leaves the projection to whoever draws
// them. It builds Python objects throughout and needs the GIL.
py::dict pictureOf(const PlotData& data, View view) {
  std::vector<Vector3> path;
  // Only the positions are carried over from the path points, since pointsArray takes bare
  // vectors.
  for (const PathPoint& p : data.path) path.push_back(p.position);
  py::list orbits;
  for (const PlotData::Orbit& orbit : data.orbits) {
    orbits.append(py::dict("name"_a = orbit.name, "colour"_a = rgb(bodyColour(orbit.body)),
                           "points_km"_a = pointsArray(orbit.points)));
  }
  py::list markers;
  for (const PlotMarker& m : plotMarkers(data.description)) {
    // A manoeuvre has one fixed colour, while any other marker takes the colour of its body,
    // matching that body's orbit above. The manoeuvre flag is passed on as well, so the drawing
    // side need not infer the kind from the colour.
    markers.append(py::dict("manoeuvre"_a = m.manoeuvre,
                            "colour"_a = rgb(m.manoeuvre ? manoeuvreColour : bodyColour(m.body)),
                            "position_km"_a = vectorArray(m.position), "size"_a = m.size,
                            "label"_a = m.label, "labelled"_a = m.labelled));
  }
  // These points go out as an array of their own. Appending them to path would upset the division
  // of path_km into equal pieces that the piece count below describes.
  std::vector<Vector3> beyond;
  for (const PathPoint& p : data.beyond) beyond.push_back(p.position);
  // Each leg contributes two pieces, a coast and a transfer arc, so five legs give 10 pieces and
  // each covers K / 10 consecutive rows of path_km. A change to how the path is sampled must keep
  // the pieces equally long, or a reader that splits the array this way cuts it in the wrong
  // places.
  return py::dict(
      "title"_a = plotTitle(data), "caption"_a = viewCaption(view), "path_km"_a = pointsArray(path),
      "beyond_km"_a = pointsArray(beyond), "pieces"_a = 2 * data.description.legs.size(),
      "orbits"_a = orbits, "markers"_a = markers, "notes"_a = plotNotes(data.description),
      "encounters"_a = plotEncounterLegend(data.description),
      "colours"_a = py::dict("ink"_a = rgb(inkColour), "path"_a = rgb(pathColour),
                             "sun"_a = rgb(sunColour), "manoeuvre"_a = rgb(manoeuvreColour)));
}

// Turns the view's name into the enum and raises ValueError for anything but the two exact,
// lower-case names; "Top" is refused. The callers run it before they convert x, so a wrong view is
// reported without evaluating a trajectory.
View viewOf(const std::string& view) {
  if (view != "top" && view != "side") {
    throw py::value_error("plot(x, view): view must be \"top\" or \"side\", not \"" + view + "\"");
  }
  // After the check above the name can only be "top" or "side", so the second branch stands for
  // "side" alone.
  return view == "top" ? View::top : View::side;
}

// Runs the given loader and turns its ProblemFileError into a Python ValueError with the same
// text. Other exceptions pass through to pybind11's own translation. Taking a callable lets
// loading from a path and parsing a text share this one translation; the call has to happen inside
// the try block, which is why the callers hand over a function and not a finished definition.
LoadedProblem loadedFrom(const std::function<ProblemDefinition()>& load) {
  try {
    return {load()};
  } catch (const ProblemFileError& error) {
    throw py::value_error(error.what());
  }
}

// A plain function of one double to hand to optionalNumber, as std::isfinite is an overloaded
// name. It is false for NaN and for both infinities.
bool isFinite(double value) { return std::isfinite(value); }
// The comparison alone already turns away zero, negative numbers and NaN, because comparisons with
// NaN are false; isfinite is needed for plus infinity. So 0.5 passes, while 0.0 and infinity do
// not.
bool isPositiveAndFinite(double value) { return value > 0.0 && std::isfinite(value); }

// The built-in mission, built once.
const ProblemDefinition& mission() {
  // A local static is built on the first call, not at import, and C++ guarantees that concurrent
  // first calls build it once. The returned reference stays valid for the rest of the process, so
  // it can be passed down by reference without a copy. If building it throws, the next call tries
  // again.
  static const ProblemDefinition definition = missionDefinition();
  return definition;
}

// varnoke.optimize, and TrajectoryProblem.optimize for a definition.
py::tuple optimizeFor(const ProblemDefinition& definition, py::handle seed,
                      py::handle maxEvaluations, py::handle target, py::handle timeLimit,
                      py::handle threads, py::handle callback) {
  // This name goes in front of the argument errors, whether the call came for the mission or for a
  // loaded problem.
  const char* function = "optimize(...)";
  Search search;
  // The arguments are converted one by one while the GIL is held and before the search starts. The
  // first bad one raises, so no evaluations are spent on a call that would fail later.
  search.seed =
      wholeNumber(seed, function, "seed must be a whole number of 0 or more", 0, UINT64_MAX);
  search.stop.maxEvaluations = wholeNumber(
      maxEvaluations, function, "max_evals must be a whole number of 1 or more", 1, UINT64_MAX);
  // None becomes minus infinity, a target that no finite objective can reach, so the search then
  // runs until another limit ends it. The search needs no separate flag for a missing target.
  search.stop.target = optionalNumber(target, function, "target must be a finite number or None",
                                      -std::numeric_limits<double>::infinity(), isFinite);
  // None becomes plus infinity, so the elapsed time cannot reach the limit. A caller may not pass
  // infinity itself, because isPositiveAndFinite refuses it; None is the one way to ask for no
  // limit.
  search.stop.seconds =
      optionalNumber(timeLimit, function, "time_limit must be a number of seconds above 0 or None",
                     std::numeric_limits<double>::infinity(), isPositiveAndFinite);
  search.threads = threadCount(threads, function);
  // Both are filled in by searchFromPython: stopped with the reason the run ended, steps with the
  // number of optimiser steps.
  std::string stopped;
  std::uint64_t steps = 0;
  // This must be called with the GIL held; searchFromPython releases it around the search and
  // takes it back for signals and the callback. Ctrl-C does not raise here: the call returns the
  // best so far with stopped set to "interrupted", and the tuple below passes both on. An
  // exception from the callback does propagate, and then no tuple is made.
  const SearchResult found = searchFromPython(definition, search, callback, stopped, steps);
  return py::make_tuple(arrayOf(found.x.data(), found.x.size()), found.objective, found.evaluations,
                        found.seconds, stopped, steps);
}

}  // namespace

}  // namespace varnoke::python

// Runs at import and registers two parallel sets of entry points: module functions for the
// built-in mission, and LoadedProblem methods for a problem read from a file. Both go through the
// same helpers and differ in the definition, problem or vector size they pass. Many parameters are
// taken as plain handles, so the project's own converters, not pybind11's casts, decide which
// types are accepted and word the errors.
PYBIND11_MODULE(_core, m) {
  using namespace varnoke;
  using namespace varnoke::python;
  // The setting lasts as long as this object lives and is restored by its destructor. It must
  // therefore be declared before the first def and stay in scope to the end of the module body.
  py::options options;
  options.disable_function_signatures();  // each docstring opens with its own
  m.doc() = "The compiled part of varnoke: the mission's objective for numpy arrays.";
  m.attr("__version__") = VARNOKE_VERSION;
  m.attr("vector_size") = missionVectorSize;
  m.attr("au_km") = auKm;
  countLambertReports();
  defineLaunch(m);

  m.def(
      "objective",
      [](py::handle x) {
        // The string is the name that error messages give for the call. Neither a size nor a
        // problem is passed, which selects the mission; the LoadedProblem method of the same name
        // passes both.
        return objectiveOf(toDecisionVectors(x, Layout::single, "objective(x)"));
      },
      "x"_a, objectiveDoc);
  m.def(
      "objectives",
      [](py::handle x, py::handle threads) {
        // The thread count is read first, so a bad one is reported before a possibly large X is
        // converted.
        const unsigned count = threadCount(threads, "objectives(X, threads)");
        return objectivesOf(toDecisionVectors(x, Layout::rows, "objectives(X)"), count);
      },
      "X"_a, "threads"_a = py::none(), objectivesDoc);
  m.def(
      "column_objectives",
      [](py::handle x, py::handle threads) -> py::object {
        // The count is checked even if X turns out to hold one vector and no threads are needed,
        // so a wrong value fails the same way for both shapes.
        const unsigned count = threadCount(threads, "column_objectives(X, threads)");
        const DecisionVectors vectors =
            toDecisionVectors(x, Layout::columns, "column_objectives(X)");
        // A one-dimensional X gives a float and a two-dimensional one an array, as scalar and
        // vectorised callers in scipy expect. The lambda declares py::object as its return type
        // because these two results have different types.
        if (vectors.single) return py::float_(objectiveOf(vectors));
        return objectivesOf(vectors, count);
      },
      "X"_a, "threads"_a = py::none(), columnObjectivesDoc);
  m.def(
      "flat_objectives",
      [](py::handle dvs, py::handle threads) {
        // As in objectives, the thread count is settled before the data is looked at.
        const unsigned count = threadCount(threads, "flat_objectives(dvs, threads)");
        return objectivesOf(toDecisionVectors(dvs, Layout::flat, "flat_objectives(dvs)"), count);
      },
      "dvs"_a, "threads"_a = py::none(), flatObjectivesDoc);
  m.def(
      "report_json",
      [](py::handle x) {
        // Errors name report(x), the public function that users call, and not this private one.
        return reportOf(toDecisionVectors(x, Layout::single, "report(x)"), "report(x)", mission());
      },
      "x"_a, reportJsonDoc);
  m.def(
      "plot_data",
      [](py::handle x, const std::string& view) {
        // Checked before x is converted and the trajectory computed, so a misspelt view costs
        // nothing.
        const View chosen = viewOf(view);
        return pictureOf(
            plotDataOf(toDecisionVectors(x, Layout::single, "plot(x)"), "plot(x)", mission()),
            chosen);
      },
      "x"_a, "view"_a, plotDataDoc);
  m.def(
      "plot_page",
      [](py::handle x) {
        // Both strings name plot_html, the public wrapper, so that a user's error message matches
        // the call they made.
        return trajectoryPage(plotDataOf(toDecisionVectors(x, Layout::single, "plot_html(x)"),
                                         "plot_html(x)", mission()));
      },
      "x"_a, plotPageDoc);
  m.def(
      "optimize",
      [](py::handle seed, py::handle maxEvaluations, py::handle target, py::handle timeLimit,
         py::handle threads, py::handle callback) {
        return optimizeFor(mission(), seed, maxEvaluations, target, timeLimit, threads, callback);
      },
      "seed"_a, "max_evals"_a, "target"_a, "time_limit"_a, "threads"_a, "callback"_a, optimizeDoc);
  m.def(
      "pareto",
      [](py::handle second, py::handle seed, py::handle maxEvaluations, py::handle timeLimit,
         py::handle threads, py::handle points) {
        // A null definition tells paretoFor to search the built-in mission.
        return paretoFor(nullptr, second, seed, maxEvaluations, timeLimit, threads, points);
      },
      "second"_a, "seed"_a, "max_evals"_a, "time_limit"_a, "threads"_a, "points"_a,
      "pareto(second, seed, max_evals, time_limit, threads, points)\n--\n\n"
      "The front search of varnoke pareto on the mission; varnoke.pareto wraps it.");
  m.def(
      "hypervolume",
      [](const std::vector<double>& objectives, const std::vector<double>& seconds,
         double objectiveReference, double secondReference) {
        // The loop below indexes both lists with one j that runs over objective. With lengths 3
        // and 2 it would read seconds[2], past the end, so unequal lengths are refused first. Two
        // empty lists pass and give no points.
        if (objectives.size() != seconds.size()) {
          throw py::value_error("hypervolume(...): objective and second of one length");
        }
        std::vector<ParetoPoint> points;
        for (std::size_t j = 0; j < objectives.size(); ++j) {
          // The decision vector is left empty, since the caller supplies just the two objective
          // values of each point.
          points.push_back({objectives[j], seconds[j], {}});
        }
        return hypervolume(points, objectiveReference, secondReference);
      },
      "objective"_a, "second"_a, "objective_reference"_a, "second_reference"_a,
      "hypervolume(objective, second, objective_reference, second_reference)\n--\n\n"
      "What the points dominate up to the reference point; varnoke.hypervolume wraps it.");
  m.def(
      "second_objectives",
      [](py::handle dvs, py::handle second) { return secondObjectivesFor(nullptr, dvs, second); },
      "dvs"_a, "second"_a,
      "second_objectives(dvs, second)\n--\n\n"
      "The second objectives of vectors one after the other; Problem.batch_fitness uses it.");
  m.def(
      "bounds",
      [] {
        return py::make_tuple(arrayOf(missionBoxLower, missionVectorSize),
                              arrayOf(missionBoxUpper, missionVectorSize));
      },
      boundsDoc);

  // No constructor is bound, so Python obtains an instance only through load or parse, and both
  // run the loader first. The methods rely on that and do not check the definition again. The
  // properties have no setters, so Python cannot alter a problem once it is loaded.
  py::class_<LoadedProblem>(m, "LoadedProblem",
                            "A problem file's problem, checked by the loader (private: use "
                            "varnoke.load_problem or varnoke.TrajectoryProblem).")
      .def_static(
          "load",
          [](const std::string& path) { return loadedFrom([&] { return loadProblem(path); }); },
          "path"_a)
      .def_static(
          "parse",
          [](const std::string& text, const std::string& origin) {
            // Capturing text and origin by reference works because loadedFrom calls the lambda
            // before it returns.
            return loadedFrom([&] { return parseProblem(text, origin, LineNumbers::hidden); });
          },
          "text"_a, "origin"_a)
      .def_property_readonly("name", [](const LoadedProblem& p) { return p.definition.name; })
      .def_property_readonly("vector_size", &LoadedProblem::size)
      .def_property_readonly("warnings",
                             [](const LoadedProblem& p) { return p.definition.warnings; })
      .def_property_readonly("kind",
                             [](const LoadedProblem& p) -> std::string {
                               return objectiveKindName(p.definition.problem.objectiveKind);
                             })
      .def_property_readonly("sequence",
                             [](const LoadedProblem& p) {
                               std::vector<std::string> names;
                               // Gives one name per entry of the sequence, in order, so a body
                               // visited twice appears twice. The lookup takes the definition
                               // along with the code, which ties the names to this problem.
                               for (BodyCode code : p.definition.problem.sequence) {
                                 names.push_back(bodyName(p.definition, code));
                               }
                               return names;
                             })
      .def_property_readonly("layout",
                             [](const LoadedProblem& p) {
                               py::list entries;
                               // The tuples follow the order of the decision vector: entry i
                               // describes x[i].
                               for (const VectorEntry& e : vectorLayout(p.definition)) {
                                 entries.append(py::make_tuple(e.name, e.unit));
                               }
                               return entries;
                             })
      .def("bounds",
           [](const LoadedProblem& p) {
             // The length comes from this problem's own box, not from the mission's 22.
             const Box& box = p.definition.box;
             return py::make_tuple(arrayOf(box.lower.data(), box.lower.size()),
                                   arrayOf(box.upper.data(), box.upper.size()));
           })
      .def("objective",
           [](const LoadedProblem& p, py::handle x) {
             // Passing p.size() makes the shape check use this problem's length, and the pointer
             // makes the evaluation use its problem. The two belong together: leaving out either
             // would fall back on the mission for that half.
             return objectiveOf(toDecisionVectors(x, Layout::single, "objective(x)", p.size()),
                                &p.definition.problem);
           })
      .def("objectives",
           [](const LoadedProblem& p, py::handle x, py::handle threads, const std::string& layout) {
             // Any string other than "rows" and "columns" selects the flat layout, and the name
             // chosen below follows the same rule. A new layout needs a branch in both chains.
             const Layout chosen = layout == "rows"      ? Layout::rows
                                   : layout == "columns" ? Layout::columns
                                                         : Layout::flat;
             // Picks the public name that matches the layout, so errors refer to the function the
             // user called. The string is a local variable because its c_str() pointer is used in
             // the calls that follow.
             const std::string function = layout == "rows"      ? "objectives(X)"
                                          : layout == "columns" ? "column_objectives(X)"
                                                                : "batch_fitness(dvs)";
             const unsigned count = threadCount(threads, function.c_str());
             const DecisionVectors vectors =
                 toDecisionVectors(x, chosen, function.c_str(), p.size());
             // One vector passed in the columns layout gives a float, as in the module's
             // column_objectives. Both returns are wrapped in py::object because the lambda's
             // return type is deduced and must be the same in each.
             if (chosen == Layout::columns && vectors.single) {
               return py::object(py::float_(objectiveOf(vectors, &p.definition.problem)));
             }
             // The array is made here and not by objectivesOf, which has no parameter for a
             // problem and evaluates the mission.
             py::array_t<double> objectives(static_cast<py::ssize_t>(vectors.count));
             // The problem pointer leads into the bound object, which the running call keeps
             // alive, so it stays valid while the vectors are evaluated.
             evaluateInterruptibly(vectors, count, objectives.mutable_data(),
                                   &p.definition.problem);
             return py::object(objectives);
           })
      .def("report_json",
           [](const LoadedProblem& p, py::handle x) {
             return reportOf(toDecisionVectors(x, Layout::single, "report(x)", p.size()),
                             "report(x)", p.definition);
           })
      .def("plot_data",
           [](const LoadedProblem& p, py::handle x, const std::string& view) {
             // As in the module function, the view is checked before any work on x.
             const View chosen = viewOf(view);
             return pictureOf(plotDataOf(toDecisionVectors(x, Layout::single, "plot(x)", p.size()),
                                         "plot(x)", p.definition),
                              chosen);
           })
      .def("plot_page",
           [](const LoadedProblem& p, py::handle x) {
             return trajectoryPage(
                 plotDataOf(toDecisionVectors(x, Layout::single, "plot_html(x)", p.size()),
                            "plot_html(x)", p.definition));
           })
      .def("optimize",
           [](const LoadedProblem& p, py::handle seed, py::handle maxEvaluations, py::handle target,
              py::handle timeLimit, py::handle threads, py::handle callback) {
             // The definition is passed by reference and not copied. It outlives the search
             // because Python holds the object for the length of the call, even while the GIL is
             // released and other threads run.
             return optimizeFor(p.definition, seed, maxEvaluations, target, timeLimit, threads,
                                callback);
           })
      .def("pareto",
           [](const LoadedProblem& p, py::handle second, py::handle seed, py::handle maxEvaluations,
              py::handle timeLimit, py::handle threads, py::handle points) {
             // A non-null pointer makes paretoFor use this problem and its box in place of the
             // mission's.
             return paretoFor(&p.definition, second, seed, maxEvaluations, timeLimit, threads,
                              points);
           })
      .def("second_objectives", [](const LoadedProblem& p, py::handle dvs, py::handle second) {
        // The pointer also sets the vector length by which the flat array is divided.
        return secondObjectivesFor(&p.definition, dvs, second);
      });
}
