#pragma once

#include <cstddef>

#include "varnoke/trajectory/problem.h"

namespace varnoke {

// Number of entries of the mission's decision vector: six bodies.
constexpr int missionVectorSize = 22;

// The fixed mission: departure from Earth, flybys of Earth, Mars, Earth and
// Earth, rendezvous with the custom small body.
TrajectoryProblem missionProblem();

// Total velocity change (km/s) of the mission for one candidate: the five
// deep-space manoeuvres plus the speed relative to the small body on
// arrival. The launch excess speed x[1] shapes the path but is not counted.
//
// Given:
//   x   decision vector of missionVectorSize entries; the values are not
//       validated, another length throws std::invalid_argument
// Returned (function value):
//       the objective; NaN or infinity where the trajectory is degenerate
double missionObjective(DecisionVectorView x);

// The mission's objectives for many candidates across threads: evaluateMany
// (varnoke/batch/evaluate_many.h) on missionProblem(), columns of missionVectorSize
// doubles each. objectives[j] is, bit for bit, missionObjective of column j.
void missionObjectives(const double* columns, std::size_t count, double* objectives,
                       unsigned threads = 0);

}  // namespace varnoke
