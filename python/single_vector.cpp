#include "python/single_vector.h"

#include <cmath>
#include <sstream>

#include "varnoke/mission/mission.h"
#include "varnoke/report/document.h"
#include "varnoke/report/formats.h"
#include "varnoke/report/formatted.h"
#include "varnoke/trajectory/description.h"
#include "varnoke/trajectory/evaluator.h"

namespace py = pybind11;

namespace varnoke::python {

namespace {

// The vector where the evaluation reads it: in place, or copied when its
// entries do not lie one after the other.
class ContiguousVector {
 public:
  explicit ContiguousVector(const DecisionVectors& vectors) : x_(vectors.firstVector()) {
    if (!vectors.contiguous()) {
      vectors.gather(0, 1, copy_);
      x_ = copy_;
    }
  }
  DecisionVectorView view() const { return {x_, missionVectorSize}; }

 private:
  double copy_[missionVectorSize];
  const double* x_;
};

// Built on a thread's first call, then reused: an evaluation allocates
// nothing.
TrajectoryEvaluator& evaluatorOfThisThread() {
  thread_local TrajectoryEvaluator evaluator(missionProblem());
  return evaluator;
}

[[noreturn]] void throwWithoutTrajectory(const char* function, double objective,
                                         const char* consequence) {
  std::ostringstream message;
  message << function << ": " << objectiveWithoutTrajectory(objective) << ": " << consequence;
  throw py::value_error(message.str());
}

}  // namespace

double objectiveOf(const DecisionVectors& vectors) {
  const ContiguousVector x(vectors);
  py::gil_scoped_release released;
  return evaluatorOfThisThread().objective(x.view());
}

std::string reportOf(const DecisionVectors& vectors, const char* function) {
  const ContiguousVector x(vectors);
  TrajectoryDescription description;
  std::string json;
  {
    py::gil_scoped_release released;
    description = describeTrajectory(evaluatorOfThisThread(), x.view());
    if (std::isfinite(description.objective)) {
      json = reportJsonLine(reportDocument(description, x.view()));
    }
  }
  if (json.empty()) throwWithoutTrajectory(function, description.objective, "no report");
  return json;
}

PlotData plotDataOf(const DecisionVectors& vectors, const char* function) {
  const ContiguousVector x(vectors);
  PlotData data;
  {
    py::gil_scoped_release released;
    data = plotData(evaluatorOfThisThread(), x.view(), "Trajectory");
  }
  if (!std::isfinite(data.description.objective)) {
    throwWithoutTrajectory(function, data.description.objective, "nothing drawn");
  }
  return data;
}

}  // namespace varnoke::python
