// The mission's objective for raw doubles: the first 176 bytes of the input
// are the 22 entries, every bit pattern allowed. The objective is a sum of
// speeds: never negative (NaN and +infinity are allowed), and the same
// double, bit for bit, when evaluated again. The next 176 bytes are a
// second vector: the two evaluated in a batch get the bits of their single
// evaluations.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "fuzz/silent_lambert.h"
#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"

using varnoke::fuzz::check;
using varnoke::fuzz::FuzzInput;
using varnoke::fuzz::sameBits;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varnoke::fuzz::silenceLambertReports();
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

  double pair[2 * varnoke::missionVectorSize];
  std::copy(x, x + varnoke::missionVectorSize, pair);
  for (int k = 0; k < varnoke::missionVectorSize; ++k) {
    pair[varnoke::missionVectorSize + k] = input.next<double>();
  }
  const double second =
      varnoke::missionObjective({pair + varnoke::missionVectorSize, varnoke::missionVectorSize});
  static varnoke::BatchEvaluator batch(varnoke::missionProblem(), 1);
  double objectives[2];
  batch.evaluate(pair, 2, objectives);
  check(sameBits(objectives[0], objective) && sameBits(objectives[1], second),
        "two vectors in a batch differ from their single evaluations");
  return 0;
}
