#pragma once

#include <utility>
#include <vector>

#include "varnoke/trajectory/problem.h"
#include "varnoke/trajectory/workspace.h"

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

constexpr BodyCode venus = 2;

// Earth, Venus, Earth, Mars with ordinary leg durations; for the insertion
// kinds a 500 km orbit of eccentricity 0.3 at Mars.
inline TrajectoryProblem fourBodyProblem(ObjectiveKind kind) {
  TrajectoryProblem problem = problemWith({earth, venus, earth, mars}, kind);
  problem.targetPericentreRadius = 3397.0 + 500.0;
  problem.targetEccentricity = 0.3;
  return problem;
}

// A vector for it: t0 = 3000 (2008-03-19, 2922 days to 2008 and 78 more),
// v_inf 3.2 km/s, u 0.3, v 0.6, legs of 150, 300 and 250 days, fractions
// 0.3, 0.5, 0.6, radius factors 1.5 and 2.0, plane angles 0.4 and -1.1.
inline const DecisionVector fourBodyVector{
    {3000.0, 3.2, 0.3, 0.6, 150.0, 300.0, 250.0, 0.3, 0.5, 0.6, 1.5, 2.0, 0.4, -1.1}};

}  // namespace varnoke
