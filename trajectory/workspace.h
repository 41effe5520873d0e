#pragma once

#include <vector>

#include "astro/vector.h"
#include "trajectory/problem.h"

namespace varnoke {

// What one evaluation of a problem writes, sized once for its sequence of n
// bodies and reused by every later evaluation of that problem.
struct TrajectoryWorkspace {
  // Zero-filled work arrays for the problem's sequence.
  explicit TrajectoryWorkspace(const TrajectoryProblem& problem)
      : positions(problem.sequence.size(), Vector3{0.0, 0.0, 0.0}),
        velocities(problem.sequence.size(), Vector3{0.0, 0.0, 0.0}),
        deltaV(problem.sequence.size() + 1, 0.0) {}

  std::vector<Vector3> positions;   // km, body i at its encounter
  std::vector<Vector3> velocities;  // km/s, body i at its encounter
  std::vector<double> deltaV;       // km/s, n + 1 entries, in flight order after evaluation
};

}  // namespace varnoke
