#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace varnoke::optimize {

// The command line of varnoke optimize, as read.
struct OptimizeRequest {
  bool help = false;
  std::uint64_t seed = 1;
  std::uint64_t maxEvaluations = 50000000;
  double target = -std::numeric_limits<double>::infinity();
  double seconds = std::numeric_limits<double>::infinity();  // wall time; +inf: no limit
  unsigned threads = 0;                                      // 0: the default
  std::string output;
  std::string log;
  std::string problem;        // --problem FILE; empty: the mission
  std::string unit = "km/s";  // the objective's, "years" for time-to-distance
};

}  // namespace varnoke::optimize
