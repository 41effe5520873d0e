#include "varnoke/islands/checkpoint.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using varnoke::RunIdentity;

RunIdentity identity() {
  RunIdentity run;
  run.problem = "mission";
  run.seed = 3;
  run.islands = 3;
  run.exchangeEvery = 1000;
  run.topology = varnoke::Topology::full;
  return run;
}

// States with the characters a framing could trip on: line ends, the
// word "end", an empty state.
const std::vector<std::string> states = {"a 1\nb 2\n", "", "end\nisland 2 5\n\n"};

std::string rejection(const std::string& text, const RunIdentity& run = identity()) {
  try {
    varnoke::readCheckpoint(text, run);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "accepted";
}

TEST(Checkpoint, ReadsBackTheStatesWritten) {
  EXPECT_EQ(varnoke::readCheckpoint(varnoke::checkpointText(identity(), states), identity()),
            states);
}

TEST(Checkpoint, RejectsWhatIsNotAWholeCheckpointOfThisRun) {
  const std::string good = varnoke::checkpointText(identity(), states);
  const std::string notCheckpoint = "is not a varnoke checkpoint";
  const std::string damaged = "is damaged or cut short";
  std::string longer = good;
  longer.replace(longer.find("island 0 8"), 10, "island 0 9");
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"empty", "", notCheckpoint},
      {"another file", "varnoke 0.1.0\n", notCheckpoint},
      {"version", "varnoke-islands-checkpoint 7\n", "is a checkpoint of version 7, not 1"},
      {"no run line", "varnoke-islands-checkpoint 1\n", damaged},
      {"cut in a state", good.substr(0, good.find("b 2")), damaged},
      {"cut before the end", good.substr(0, good.size() - 4), damaged},
      {"a longer state", longer, damaged},
      {"text after the end", good + "more\n", damaged},
      {"a state missing", varnoke::checkpointText(identity(), {"a", "b"}), damaged},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rejection(c.text), c.message) << c.name;
  }
}

TEST(Checkpoint, NamesBothRunsWhenWrittenByAnother) {
  RunIdentity other = identity();
  other.seed = 4;
  other.topology = varnoke::Topology::ring;
  EXPECT_EQ(rejection(varnoke::checkpointText(other, states)),
            "was written by another run (problem mission, seed 4, 3 islands, exchange every 1000 "
            "evaluations, ring); this run is (problem mission, seed 3, 3 islands, exchange every "
            "1000 evaluations, full)");
  const auto differs = [](RunIdentity run) {
    return rejection(varnoke::checkpointText(run, states)).rfind("was written by another", 0) == 0;
  };
  RunIdentity run = identity();
  run.problem = "rastrigin";
  EXPECT_TRUE(differs(run));
  run = identity();
  run.islands = 2;
  EXPECT_TRUE(differs(run));
  run = identity();
  run.exchangeEvery = 999;
  EXPECT_TRUE(differs(run));
}

}  // namespace
