#pragma once

#include <utility>
#include <vector>

#include "trajectory/problem.h"
#include "trajectory/workspace.h"

namespace varnoke {

// What the Lambert solver prints, once, for an arc time that is not positive.
inline const char lambertLine[] = "ERROR in Lambert Solver: Negative Time in input.\n";

// A problem over the sequence, other fields zero.
inline TrajectoryProblem problemWith(std::vector<BodyCode> sequence, ObjectiveKind kind) {
  TrajectoryProblem problem;
  problem.objectiveKind = kind;
  problem.sequence = std::move(sequence);
  return problem;
}

}  // namespace varnoke
