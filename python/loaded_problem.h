#pragma once

#include <cstddef>

#include "varnoke/problems/problem_file.h"

namespace varnoke::python {

// A problem file's problem, as the package's TrajectoryProblem holds it.
struct LoadedProblem {
  ProblemDefinition definition;
  std::size_t size() const { return decisionVectorSize(definition.problem); }
};

}  // namespace varnoke::python
