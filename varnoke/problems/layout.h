#pragma once

#include <string>
#include <vector>

#include "varnoke/problems/problem_file.h"

namespace varnoke {

// One entry of a problem's decision vector, for people.
struct VectorEntry {
  std::string name;  // e.g. "leg 2 duration, Venus to Earth"
  std::string unit;  // e.g. "days"; "-" for a plain number
};

// The decision vector's entries in order, with names and units for people.
//
// Given:
//   definition   the problem; n bodies in its sequence
// Returned (function value):
//                departure epoch, launch speed and direction, the n - 1 leg
//                durations and manoeuvre fractions, the n - 2 flyby radius
//                factors and plane angles, and for time-to-distance the
//                final flyby's two; decisionVectorSize(definition.problem)
//                of them
std::vector<VectorEntry> vectorLayout(const ProblemDefinition& definition);

}  // namespace varnoke
