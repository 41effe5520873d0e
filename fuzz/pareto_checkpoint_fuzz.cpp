// A checkpoint of varnoke pareto's islands of arbitrary text, and every
// front search state in it restored into a sweep of the mission's box, as
// a job resuming from the checkpoint does. As for the checkpoint target,
// the input is the checkpoint's body: the checksum line is made here. A
// malformed checkpoint or state is rejected with std::runtime_error and
// leaves the sweep as it was; an accepted state writes back as the same
// text and steps without harm. Any other exception, and every sanitizer
// report, is a finding; scripts/fuzz runs the target with a memory limit.
// The seeds are checkpoints of `mpirun -n 2 varnoke pareto --seed 1
// --max-evals 20000 --points 8 --threads 1` without their checksum line (in the
// unbounded run, between bounded runs, at the end).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "varnoke/islands/checkpoint.h"
#include "varnoke/islands/schedule.h"
#include "varnoke/mission/search_box.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/pareto/epsilon_sweep.h"
#include "varnoke/pareto_search/second_objective.h"

namespace {

using varnoke::EpsilonSweep;
using varnoke::fuzz::check;

const std::uint64_t budget = 20000;
const int islands = 2;

// Cheap objectives: the squared distance from the box's lower corner, and
// the sum of the entries.
void cheap(const double* points, std::size_t count, double* objectives, double* seconds) {
  const std::size_t n = varnoke::missionVectorSize;
  for (std::size_t j = 0; j < count; ++j) {
    double sum = 0.0;
    double squares = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = points[j * n + i] - varnoke::missionBoxLower[i];
      squares += d * d;
      sum += points[j * n + i];
    }
    objectives[j] = squares;
    seconds[j] = sum;
  }
}

// The sweep of island `island` as the command makes it, on the cheap
// objectives.
EpsilonSweep islandSweep(int island) {
  const varnoke::ProblemDefinition mission = varnoke::missionDefinition();
  double lower = 0.0;
  double upper = 0.0;
  varnoke::secondObjectiveRange(varnoke::SecondObjective::flightTime, mission.problem, mission.box,
                                lower, upper);
  varnoke::SweepSettings settings;
  settings.seed = varnoke::islandSeed(1, island);
  settings.threads = 1;
  settings.capacity = 8;
  return EpsilonSweep(mission.box, cheap, lower, upper, settings,
                      varnoke::islandBudget(budget, island, islands));
}

std::string stateOf(const EpsilonSweep& sweep) {
  std::ostringstream text;
  sweep.write(text);
  return text.str();
}

// Steps are taken only for states of a modest size.
constexpr std::size_t largestState = 200000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string startStates[islands] = {stateOf(islandSweep(0)),
                                                   stateOf(islandSweep(1))};
  varnoke::RunIdentity run;
  run.problem = "pareto-flight-time-mission";
  run.seed = 1;
  run.islands = islands;
  run.exchangeEvery = 100000;

  std::vector<std::string> states;
  try {
    const std::string body(reinterpret_cast<const char*>(data), size);
    states = varnoke::readCheckpoint(varnoke::withChecksum(body), run);
  } catch (const std::runtime_error&) {
    return 0;
  }
  check(states.size() == islands, "an accepted checkpoint without a state per island");
  for (int island = 0; island < islands; ++island) {
    EpsilonSweep sweep = islandSweep(island);
    std::istringstream text(states[static_cast<std::size_t>(island)]);
    try {
      sweep.read(text);
    } catch (const std::runtime_error&) {
      check(stateOf(sweep) == startStates[island], "a rejected state changed the sweep");
      continue;
    }
    const std::string restored = stateOf(sweep);
    EpsilonSweep again = islandSweep(island);
    std::istringstream restoredText(restored);
    again.read(restoredText);
    check(stateOf(again) == restored, "a restored state does not write back as itself");
    if (restored.size() <= largestState) {
      sweep.step();
      sweep.step();
    }
  }
  return 0;
}
