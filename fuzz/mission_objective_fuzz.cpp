// The mission's objective for raw doubles: the first 176 bytes of the input
// are the 22 entries, every bit pattern allowed. The objective is a sum of
// speeds: never negative (NaN and +infinity are allowed), and the same
// double, bit for bit, when evaluated again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>

#include "fuzz/fuzz_input.h"
#include "varnoke/mission/mission.h"

using varnoke::fuzz::check;
using varnoke::fuzz::FuzzInput;
using varnoke::fuzz::sameBits;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The Lambert solver reports an arc without time on std::cout, which
  // for most raw vectors would bury the fuzzer's own output.
  std::cout.setstate(std::ios::badbit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  double x[varnoke::missionVectorSize];
  for (double& entry : x) entry = input.next<double>();

  const double objective = varnoke::missionObjective({x, varnoke::missionVectorSize});
  check(!(objective < 0.0), "the objective is negative");
  const double again = varnoke::missionObjective({x, varnoke::missionVectorSize});
  check(sameBits(objective, again), "a second evaluation gives another objective");
  return 0;
}
