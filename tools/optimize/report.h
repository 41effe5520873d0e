#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "varnoke/report/formatted.h"

namespace varnoke::optimize {

// The status line: best, evaluations, their rate, seconds, budget left.
std::string statusLine(bool hasBest, double best, std::uint64_t evaluations, double seconds,
                       std::uint64_t budget);

// The two result lines of varnoke optimize: the best vector as varnoke
// eval reads it (or a comment when there is none), then a comment with its
// objective re-evaluated, the evaluations, the seconds, the seed and what
// ended the run (stopped).
std::string resultText(bool hasBest, const std::vector<double>& best, std::uint64_t evaluations,
                       double seconds, std::uint64_t seed, const char* stopped);

}  // namespace varnoke::optimize
