// Test helper: the C++ objective of every decision vector on standard input,
// for comparison with what the Octave module returns.
//
// Input: one vector per line, 22 numbers that strtod reads (nan and inf
// included). Output: per vector one line, the objective's 64 bits as 16
// lowercase hex digits (Octave's num2hex), then the value with %.17g. Other
// lines on standard output (the Lambert solver's report) are not of that form.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "varnoke/mission/mission.h"

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream tokens(line);
    std::string token;
    varnoke::DecisionVector x;
    while (tokens >> token) x.entries.push_back(std::strtod(token.c_str(), nullptr));
    if (x.entries.empty()) continue;
    if (x.entries.size() != varnoke::missionVectorSize) {
      std::fprintf(stderr, "expected %d numbers per line, got %zu\n", varnoke::missionVectorSize,
                   x.entries.size());
      return 1;
    }
    const double f = varnoke::missionObjective(x);
    std::uint64_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    std::printf("%016" PRIx64 " %.17g\n", bits, f);
  }
  return 0;
}
