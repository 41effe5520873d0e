#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "varnoke/mission/mission.h"

namespace varnoke {

// The mission's standard search box, entry by entry: departure epoch
// (MJD2000 days), launch excess speed (km/s), the launch direction's u and
// v, the five leg durations (days), the five manoeuvre fractions, the four
// flyby radius factors and the four flyby plane angles (rad).
extern const double missionBoxLower[missionVectorSize];
extern const double missionBoxUpper[missionVectorSize];

// Candidates drawn uniformly from the search box, the same on every
// platform for a given seed (a 64-bit Mersenne twister whose top 53 bits
// make each fraction, so no library distribution is involved).
//
// Given:
//   count     number of candidates
//   seed      seed of the generator
// Returned (arguments):
//   columns   count x missionVectorSize doubles, one candidate after the
//             other (a column-major missionVectorSize x count matrix)
//
// Every candidate has positive arc times: the manoeuvre fractions stay
// below 1 and the leg durations above 0.
void drawBoxCandidates(std::size_t count, std::uint64_t seed, std::vector<double>& columns);

}  // namespace varnoke
