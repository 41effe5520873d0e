#pragma once

#include "gateway/problem.h"

namespace varnoke {

// Number of entries of the mission's decision vector: six bodies.
constexpr int missionVectorSize = 22;

// The fixed mission: departure from Earth, flybys of Earth, Mars, Earth and
// Earth, rendezvous with the custom small body; work arrays sized.
TrajectoryProblem missionProblem();

// Total velocity change (km/s) of the mission for one candidate: the five
// deep-space manoeuvres plus the speed relative to the small body on
// arrival. The launch excess speed x[1] shapes the path but is not counted.
//
// Given:
//   x   decision vector of missionVectorSize entries; nothing is validated
// Returned (function value):
//       the objective; NaN or infinity where the trajectory is degenerate
double missionObjective(const DecisionVector& x);

}  // namespace varnoke
