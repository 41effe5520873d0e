/*
 * Checks that checkpoint text reads back unchanged and that altered or foreign text is refused
 * with the expected message. The tests start from one fixed identity and one fixed set of states,
 * change the text or the identity, and turn the exception thrown by the reader into a string to
 * compare. Damage is tried both under a checksum that no longer fits and under a fresh one, which
 * lets the text reach the parsing behind the checksum test.
 */
#include "varnoke/islands/checkpoint.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using varnoke::RunIdentity;

RunIdentity identity() {
  // The fields set below all differ from the defaults of RunIdentity, so one lost in writing or
  // reading would show. The island count must equal the number of states.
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
  // No message of the reader equals this word, so it marks the case where nothing was thrown.
  // Exceptions other than std::runtime_error pass through and fail the test.
  return "accepted";
}

TEST(Checkpoint, ReadsBackTheStatesWritten) {
  EXPECT_EQ(varnoke::readCheckpoint(varnoke::checkpointText(identity(), states), identity()),
            states);
}

// The checkpoint without its checksum line.
std::string bodyOf(const std::string& checkpoint) {
  // The last match is the checksum line, even if a state held the same word.
  return checkpoint.substr(0, checkpoint.rfind("checksum "));
}

TEST(Checkpoint, RejectsWhatIsNotAWholeCheckpointOfThisRun) {
  const std::string good = varnoke::checkpointText(identity(), states);
  const std::string body = bodyOf(good);
  const std::string notCheckpoint = "is not a varnoke checkpoint";
  const std::string damaged = "is damaged or cut short";
  const std::string mismatch = "is damaged: its checksum does not match its contents";
  std::string longer = body;
  // The state has 8 bytes; with 9 announced, the reader takes the framing newline as data and then
  // finds the "i" of the next "island" where a newline must stand.
  longer.replace(longer.find("island 0 8"), 10, "island 0 9");
  std::string flipped = good;
  flipped[flipped.find("b 2")] = 'c';
  std::string badChecksum = good;
  // The last character is the newline, so the one before it is the last hex digit.
  badChecksum[badChecksum.size() - 2] = badChecksum[badChecksum.size() - 2] == '0' ? '1' : '0';
  // The first version's framing, as a program of that version wrote it.
  std::string first = body;
  first.replace(0, first.find('\n'), "varnoke-islands-checkpoint 1");
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"empty", "", notCheckpoint},
      {"another file", "varnoke 0.1.0\n", notCheckpoint},
      {"a later version", "varnoke-islands-checkpoint 7\n", "is a checkpoint of version 7, not 2"},
      {"the first version, without a checksum", first,
       "is a checkpoint of version 1, without a checksum, which this program no longer reads "
       "(start the run again)"},
      {"no checksum", body, damaged},
      {"cut in a state", good.substr(0, good.find("b 2")), damaged},
      {"cut before the end", good.substr(0, good.size() - 4), damaged},
      {"a character changed", flipped, mismatch},
      {"the checksum changed", badChecksum, mismatch},
      {"text after the checksum", good + "more\n", damaged},
      // Damage that the checksum cannot see, as a program could write it.
      {"no run line", varnoke::withChecksum("varnoke-islands-checkpoint 2\n"), damaged},
      {"a longer state", varnoke::withChecksum(longer), damaged},
      {"text after the end", varnoke::withChecksum(body + "more\n"), damaged},
      {"a state missing",
       varnoke::withChecksum(bodyOf(varnoke::checkpointText(identity(), {"a", "b"}))), damaged},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rejection(c.text), c.message) << c.name;
  }
}

// Every single-byte change of a checkpoint's body is refused: the
// checksum sees each one.
TEST(Checkpoint, RefusesEveryChangeOfOneByte) {
  const std::string good = varnoke::checkpointText(identity(), states);
  const std::size_t body = good.rfind("checksum ");
  for (std::size_t at = 0; at < body; ++at) {
    std::string changed = good;
    // The reason for refusal varies: the version 2 becomes 3, while a newline becomes a vertical
    // tab, still white space to the header parsing and caught by the checksum.
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    EXPECT_NE(rejection(changed), "accepted") << "byte " << at;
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
    // Searching backwards from position 0 can match only there, so this tests for a prefix.
    return rejection(varnoke::checkpointText(run, states)).rfind("was written by another", 0) == 0;
  };
  RunIdentity run = identity();
  run.problem = "rastrigin";
  EXPECT_TRUE(differs(run));
  // A name of any length is cut after 40 characters, as the tools cut a
  // token they quote, and never in a UTF-8 sequence.
  run.problem = std::string(39, 'a') + "\xc3\xa9" + std::string(10000000, 'b');
  const std::string cut = "was written by another run (problem " + std::string(39, 'a') +
                          "..., seed 3, 3 islands, exchange every 1000 evaluations, full); this "
                          "run is (problem mission,";
  EXPECT_EQ(rejection(varnoke::checkpointText(run, states)).substr(0, cut.size()), cut);
  run = identity();
  // Three states still follow, but the identities are compared before any state is read.
  run.islands = 2;
  EXPECT_TRUE(differs(run));
  run = identity();
  run.exchangeEvery = 999;
  EXPECT_TRUE(differs(run));
}

}  // namespace
