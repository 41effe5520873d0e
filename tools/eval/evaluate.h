#pragma once

#include <vector>

#include "gateway/problem.h"

namespace varnoke::eval {

// The mission's objective for each decision vector, in the same order.
//
// Given:
//   vectors      decision vectors of the mission, 22 entries each
// Returned (arguments):
//   objectives   one objective per vector (km/s), NaN or infinity where a
//                trajectory is degenerate
void evaluateVectors(const std::vector<DecisionVector>& vectors, std::vector<double>& objectives);

}  // namespace varnoke::eval
