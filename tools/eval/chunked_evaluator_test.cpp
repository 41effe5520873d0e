#include "tools/eval/chunked_evaluator.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/eval_vectors.h"
#include "varnoke/mission/mission.h"

namespace {

using varnoke::missionVectorSize;
using varnoke::cli::maxLineLength;
using varnoke::eval::ChunkedEvaluator;
using varnoke::eval::chunkTextLimit;
using varnoke::eval::test::boxCandidates;
using varnoke::eval::test::ExpectedRun;
using varnoke::eval::test::noArcTimeCandidate;

// A short source with every kind of line, the malformed ones among the
// first and last lines and next to each other.
ExpectedRun mixedSource() {
  const std::vector<double> box = boxCandidates(6);
  const double* column = box.data();
  const std::vector<double> nan(missionVectorSize, std::numeric_limits<double>::quiet_NaN());
  ExpectedRun run("mixed.txt");
  run.addMalformed("1 2 3", "expected 22 numbers, found 3");
  run.addVector(column);
  run.addBlank("# a comment");
  run.addVector(column + missionVectorSize, ", ");
  run.addBlank("");
  run.addMalformed("1 x", "not a number: \"x\"");
  run.addMalformed("1,,2", "a comma without a number before it");
  run.addVector(nan.data());
  run.addVector(noArcTimeCandidate().data());
  for (int j = 2; j < 6; ++j) run.addVector(column + j * missionVectorSize);
  run.addMalformed("1e999", "out of double range: \"1e999\"");
  return run;
}

struct SourceRun {
  std::string results;
  std::string messages;
  bool allWellFormed;
};

SourceRun evaluate(ChunkedEvaluator& evaluator, const std::string& input, const std::string& name) {
  std::istringstream in(input);
  std::ostringstream results;
  std::ostringstream messages;
  const bool allWellFormed = evaluator.evaluateSource(in, name, results, messages);
  return {results.str(), messages.str(), allWellFormed};
}

// Chunks of one line, chunks that end next to or on a malformed line, and
// one chunk for the whole source; on one thread and on several.
TEST(ChunkedEvaluator, GivesTheSameOutputForAnyChunkSizeAndThreadCount) {
  const ExpectedRun expected = mixedSource();
  for (std::size_t chunkLines : {1, 2, 3, 5, 1000}) {
    for (unsigned threads : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::to_string(chunkLines) + " lines a chunk, " + std::to_string(threads) +
                   " threads");
      ChunkedEvaluator evaluator(threads, chunkLines);
      const SourceRun run = evaluate(evaluator, expected.input(), "mixed.txt");
      EXPECT_EQ(run.results, expected.results());
      EXPECT_EQ(run.messages, expected.messages());
      EXPECT_FALSE(run.allWellFormed);
    }
  }
}

TEST(ChunkedEvaluator, ManyChunksOnManyThreads) {
  const std::vector<double> box = boxCandidates(1500);
  ExpectedRun expected("many.txt");
  for (std::size_t j = 0; j < 1500; ++j) {
    if (j == 700) expected.addMalformed("0 0", "expected 22 numbers, found 2");
    expected.addVector(box.data() + j * missionVectorSize);
  }
  ChunkedEvaluator evaluator(3, 600);
  const SourceRun run = evaluate(evaluator, expected.input(), "many.txt");
  EXPECT_EQ(run.results, expected.results());
  EXPECT_EQ(run.messages, expected.messages());
}

// The buffers of a longer first source must leave nothing in the output
// of a shorter second one, whose lines count from 1 again.
TEST(ChunkedEvaluator, StartsEverySourceAfresh) {
  ChunkedEvaluator evaluator(2, 4);
  const ExpectedRun first = mixedSource();
  evaluate(evaluator, first.input(), "mixed.txt");

  const std::vector<double> box = boxCandidates(2);
  ExpectedRun second("second.txt");
  second.addVector(box.data());
  second.addMalformed("7", "expected 22 numbers, found 1");
  second.addVector(box.data() + missionVectorSize);
  const SourceRun run = evaluate(evaluator, second.input(), "second.txt");
  EXPECT_EQ(run.results, second.results());
  EXPECT_EQ(run.messages, second.messages());
}

TEST(ChunkedEvaluator, WellFormedAndEmptySourcesSucceed) {
  ChunkedEvaluator evaluator(2, 3);
  const std::vector<double> box = boxCandidates(4);
  ExpectedRun sound("sound.txt");
  for (int j = 0; j < 4; ++j) sound.addVector(box.data() + j * missionVectorSize);
  sound.addBlank("   # trailing comment");

  const SourceRun soundRun = evaluate(evaluator, sound.input(), "sound.txt");
  EXPECT_TRUE(soundRun.allWellFormed);
  EXPECT_EQ(soundRun.results, sound.results());
  EXPECT_EQ(soundRun.messages, "");

  const SourceRun emptyRun = evaluate(evaluator, "", "empty.txt");
  EXPECT_TRUE(emptyRun.allWellFormed);
  EXPECT_EQ(emptyRun.results, "");
  EXPECT_EQ(emptyRun.messages, "");
}

// A vector's line padded with spaces to the given length.
std::string paddedVectorLine(const double* x, std::size_t length) {
  ExpectedRun line("");
  line.addVector(x);
  std::string text = line.input();
  text.pop_back();
  text.resize(length, ' ');
  return text;
}

const std::string tooLong = "line longer than 1048576 characters";

// Lines at the limit are read; lines beyond it, by one character or by
// megabytes, are malformed, and the lines around them are still evaluated.
TEST(ChunkedEvaluator, RejectsLinesLongerThanTheLimit) {
  const std::vector<double> box = boxCandidates(4);
  ExpectedRun expected("long.txt");
  expected.addVector(box.data());
  expected.addMalformed(std::string(maxLineLength + 1, '7'), tooLong);
  expected.addVector(box.data() + missionVectorSize);
  expected.addBlank(paddedVectorLine(box.data(), maxLineLength).replace(0, 1, "#"));
  expected.addMalformed(paddedVectorLine(box.data(), maxLineLength + 1), tooLong);
  expected.addMalformed(std::string(3 * maxLineLength, ' ') + "1", tooLong);
  expected.addVector(box.data() + 2 * missionVectorSize);
  std::string input =
      expected.input() + paddedVectorLine(box.data() + 3 * missionVectorSize, maxLineLength) + '\n';
  ExpectedRun last("long.txt");
  last.addVector(box.data() + 3 * missionVectorSize);
  for (std::size_t chunkLines : {1, 3, 1000}) {
    SCOPED_TRACE(std::to_string(chunkLines) + " lines a chunk");
    ChunkedEvaluator evaluator(2, chunkLines);
    const SourceRun run = evaluate(evaluator, input, "long.txt");
    EXPECT_EQ(run.results, expected.results() + last.results());
    EXPECT_EQ(run.messages, expected.messages());
    EXPECT_FALSE(run.allWellFormed);
  }
}

// The last line, without a line break, one character beyond the limit.
TEST(ChunkedEvaluator, RejectsALongLastLineWithoutLineBreak) {
  const std::vector<double> box = boxCandidates(1);
  ExpectedRun expected("end.txt");
  expected.addVector(box.data());
  expected.addMalformed(std::string(maxLineLength + 1, '1'), tooLong);
  std::string input = expected.input();
  input.pop_back();
  ChunkedEvaluator evaluator(1);
  const SourceRun run = evaluate(evaluator, input, "end.txt");
  EXPECT_EQ(run.results, expected.results());
  EXPECT_EQ(run.messages, expected.messages());
}

// Long lines end a chunk before its line count: more text than one chunk
// holds (vectors with long runs of spaces, two thirds of the limit long)
// gives the same output, lines numbered on across chunks.
TEST(ChunkedEvaluator, EndsAChunkAtItsTextLimit) {
  const std::vector<double> box = boxCandidates(1);
  const std::size_t lineCount = chunkTextLimit / maxLineLength * 2 + 3;
  ExpectedRun expected("wide.txt");
  for (std::size_t j = 0; j < lineCount; ++j) {
    if (j % 7 == 3) {
      expected.addMalformed("2", "expected 22 numbers, found 1");
    } else {
      expected.addVector(box.data(), std::string(maxLineLength / 32, ' '));
    }
  }
  ChunkedEvaluator evaluator(3);
  const SourceRun run = evaluate(evaluator, expected.input(), "wide.txt");
  EXPECT_EQ(run.results, expected.results());
  EXPECT_EQ(run.messages, expected.messages());
}

}  // namespace
