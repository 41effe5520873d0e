/*
 * Turns one decision vector from Python into an objective, a JSON report or plot data. All three
 * functions first make the vector contiguous while the GIL is held, then release it for the
 * numerical work in an inner block, and warn or throw only once that block has closed and the GIL
 * is back. The objective can reuse a per-thread evaluator, while reports and plot data build one
 * from their definition on each call.
 */
#include "python/single_vector.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "python/lambert_warnings.h"
#include "varnoke/mission/mission.h"
#include "varnoke/report/document.h"
#include "varnoke/report/formats.h"
#include "varnoke/trajectory/description.h"
#include "varnoke/trajectory/evaluator.h"

namespace py = pybind11;

namespace varnoke::python {

namespace {

// The vector where the evaluation reads it: in place, or copied when its
// entries do not lie one after the other.
class ContiguousVector {
 public:
  // copy_ gets its full size even when nothing is copied, because view() takes the length from it.
  // For 22 contiguous entries x_ stays on the caller's memory and the view is {x_, 22}, so that
  // memory must outlive this object.
  explicit ContiguousVector(const DecisionVectors& vectors)
      : copy_(static_cast<std::size_t>(vectors.size)), x_(vectors.firstVector()) {
    if (!vectors.contiguous()) {
      vectors.gather(0, 1, copy_.data());
      x_ = copy_.data();
    }
  }
  DecisionVectorView view() const { return {x_, copy_.size()}; }

 private:
  std::vector<double> copy_;
  const double* x_;
};

// Built on a thread's first call, then reused: an evaluation allocates
// nothing.
TrajectoryEvaluator& evaluatorOfThisThread() {
  // One evaluator per thread keeps calls that run together without the GIL from sharing one
  // object.
  thread_local TrajectoryEvaluator evaluator(missionProblem());
  return evaluator;
}

// The mission's evaluator of this thread, or one for the problem given.
class ChosenEvaluator {
 public:
  explicit ChosenEvaluator(const TrajectoryProblem* problem) {
    if (problem != nullptr) own_.emplace(*problem);
  }
  // The reference must not outlive this object when own_ holds the evaluator.
  TrajectoryEvaluator& get() { return own_ ? *own_ : evaluatorOfThisThread(); }

 private:
  std::optional<TrajectoryEvaluator> own_;
};

[[noreturn]] void throwWithoutTrajectory(const char* function, double objective,
                                         const char* consequence) {
  std::ostringstream message;
  message << function << ": " << objectiveWithoutTrajectory(objective) << ": " << consequence;
  throw py::value_error(message.str());
}

}  // namespace

double objectiveOf(const DecisionVectors& vectors, const TrajectoryProblem* problem) {
  const ContiguousVector x(vectors);
  const LambertWarnings reports;
  double objective = 0.0;
  {
    py::gil_scoped_release released;
    ChosenEvaluator evaluator(problem);
    objective = evaluator.get().objective(x.view());
  }
  reports.warn();
  return objective;
}

std::string reportOf(const DecisionVectors& vectors, const char* function,
                     const ProblemDefinition& definition) {
  const ContiguousVector x(vectors);
  TrajectoryDescription description;
  std::string json;
  {
    py::gil_scoped_release released;
    TrajectoryEvaluator evaluator(definition.problem);
    description = describeTrajectory(evaluator, x.view(), definition.customBodyName);
    if (std::isfinite(description.objective)) {
      json = reportJsonLine(reportDocument(description, x.view(), definition.name));
    }
  }
  // json stays empty when the objective is infinite or NaN, and that triggers the throw here,
  // after the GIL has been taken back.
  if (json.empty()) throwWithoutTrajectory(function, description.objective, "no report");
  return json;
}

PlotData plotDataOf(const DecisionVectors& vectors, const char* function,
                    const ProblemDefinition& definition) {
  const ContiguousVector x(vectors);
  PlotData data;
  {
    py::gil_scoped_release released;
    TrajectoryEvaluator evaluator(definition.problem);
    data = plotData(evaluator, x.view(), definition.name, definition.customBodyName);
  }
  if (!std::isfinite(data.description.objective)) {
    throwWithoutTrajectory(function, data.description.objective, "nothing drawn");
  }
  return data;
}

}  // namespace varnoke::python
