// An islands checkpoint of arbitrary text, and every optimiser state in it
// restored into an optimiser of the mission's box, as a job resuming from
// the checkpoint does. The input is the checkpoint's body: its checksum
// line is made here, since a mutated input would almost never match one,
// and the fuzzing is for what lies behind it (the checksum's own tests are
// unit tests). A malformed checkpoint or state is rejected with
// std::runtime_error and leaves the optimiser as it was; an accepted state
// writes back as the same text and steps without harm. Any other
// exception, and every sanitizer report, is a finding; scripts/fuzz runs
// the target with a memory limit, so that a state which makes the reader
// ask for far more memory than the optimiser holds is one too.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "varnoke/islands/checkpoint.h"
#include "varnoke/mission/search_box.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/optimize/retry_optimizer.h"

namespace {

using varnoke::RetryOptimizer;
using varnoke::fuzz::check;

// A small optimiser of the mission's box, as the states start from.
RetryOptimizer prototype() {
  varnoke::RetrySettings settings;
  settings.budget = 20000;  // a few runs at once
  settings.poolCapacity = 8;
  settings.threads = 1;
  return RetryOptimizer(varnoke::missionDefinition().box, settings);
}

std::string stateOf(const RetryOptimizer& optimizer) {
  std::ostringstream text;
  optimizer.write(text);
  return text.str();
}

// A cheap objective: the squared distance from the box's lower corner.
void squares(const double* points, std::size_t count, double* objectives) {
  const std::size_t n = varnoke::missionVectorSize;
  for (std::size_t j = 0; j < count; ++j) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = points[j * n + i] - varnoke::missionBoxLower[i];
      sum += d * d;
    }
    objectives[j] = sum;
  }
}

// Steps are evaluated only for states of a modest size.
constexpr std::size_t largestStep = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const RetryOptimizer start = prototype();
  static const std::string startState = stateOf(start);
  varnoke::RunIdentity run;
  run.problem = "mission";
  run.seed = 1;
  run.islands = 2;
  run.exchangeEvery = 1000;

  std::vector<std::string> states;
  try {
    const std::string body(reinterpret_cast<const char*>(data), size);
    states = varnoke::readCheckpoint(varnoke::withChecksum(body), run);
  } catch (const std::runtime_error&) {
    return 0;
  }
  check(states.size() == 2, "an accepted checkpoint without a state per island");
  for (const std::string& state : states) {
    RetryOptimizer optimizer = start;
    std::istringstream text(state);
    try {
      optimizer.read(text);
    } catch (const std::runtime_error&) {
      check(stateOf(optimizer) == startState, "a rejected state changed the optimiser");
      continue;
    }
    const std::string restored = stateOf(optimizer);
    RetryOptimizer again = start;
    std::istringstream restoredText(restored);
    again.read(restoredText);
    check(stateOf(again) == restored, "a restored state does not write back as itself");
    if (optimizer.stepSize() <= largestStep) {
      optimizer.step(squares);
      optimizer.step(squares);
    }
  }
  return 0;
}
