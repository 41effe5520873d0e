#include "tools/eval/chunked_evaluator.h"

#include <algorithm>
#include <future>
#include <istream>
#include <ostream>
#include <string_view>
#include <utility>

#include "tools/cli/line_reader.h"
#include "tools/cli/messages.h"
#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"
#include "varnoke/parallel/threads.h"

namespace varnoke::eval {

namespace {

// Fewest lines that make parsing them worth a thread of its own: starting
// one costs about as much as parsing a few dozen lines.
constexpr std::size_t minLinesPerThread = 256;

// Reads the next line into chunk.text from `used` on and records its end;
// false if the source had none left. A line beyond maxLineLength is read
// to its end without being kept and recorded as too long and empty.
bool readLine(std::istream& in, std::size_t& used, LineChunk& chunk) {
  bool tooLong = false;
  if (!cli::readBoundedLine(in, chunk.text, used, tooLong)) return false;
  chunk.lineEnds[chunk.lineCount] = used;
  chunk.tooLong[chunk.lineCount] = tooLong;
  return true;
}

// Reads up to chunkLines lines, and no more once the text reaches
// chunkTextLimit, that follow firstLine - 1 lines already read; false if
// the source had none left.
bool readChunk(std::istream& in, std::size_t chunkLines, long firstLine, LineChunk& chunk) {
  chunk.firstLine = firstLine;
  chunk.lineCount = 0;
  std::size_t used = 0;
  while (chunk.lineCount < chunkLines && used < chunkTextLimit) {
    if (chunk.lineCount == chunk.lineEnds.size()) {
      chunk.lineEnds.emplace_back();
      chunk.tooLong.emplace_back();
    }
    if (!readLine(in, used, chunk)) break;
    ++chunk.lineCount;
  }
  return chunk.lineCount > 0;
}

std::string_view lineText(const LineChunk& chunk, std::size_t i) {
  const std::size_t begin = i == 0 ? 0 : chunk.lineEnds[i - 1];
  return {chunk.text.data() + begin, chunk.lineEnds[i] - begin};
}

void parseChunk(unsigned threads, std::size_t vectorSize, LineChunk& chunk) {
  chunk.kinds.resize(chunk.lineCount);
  if (chunk.problems.size() < chunk.lineCount) chunk.problems.resize(chunk.lineCount);
  chunk.columns.resize(chunk.lineCount * vectorSize);
  // Every line parses into its own slot; the vectors close ranks afterwards.
  forEachShare(
      chunk.lineCount, threads, minLinesPerThread,
      [&chunk, vectorSize](std::size_t begin, std::size_t end) {
        std::vector<double> values;
        values.reserve(vectorSize);
        for (std::size_t i = begin; i < end; ++i) {
          if (chunk.tooLong[i]) {
            chunk.kinds[i] = cli::LineKind::malformed;
            chunk.problems[i] = cli::lineTooLong();
            continue;
          }
          chunk.kinds[i] =
              cli::parseVectorLine(lineText(chunk, i), vectorSize, values, chunk.problems[i]);
          if (chunk.kinds[i] == cli::LineKind::vector) {
            std::copy(values.begin(), values.end(), chunk.columns.begin() + i * vectorSize);
          }
        }
      });
  chunk.vectorCount = 0;
  for (std::size_t i = 0; i < chunk.lineCount; ++i) {
    if (chunk.kinds[i] != cli::LineKind::vector) continue;
    if (chunk.vectorCount != i) {
      const auto slot = chunk.columns.begin() + i * vectorSize;
      std::copy(slot, slot + vectorSize, chunk.columns.begin() + chunk.vectorCount * vectorSize);
    }
    ++chunk.vectorCount;
  }
}

void evaluateChunk(const TrajectoryProblem& problem, unsigned threads, LineChunk& chunk) {
  parseChunk(threads, decisionVectorSize(problem), chunk);
  chunk.objectives.resize(chunk.vectorCount);
  evaluateMany(problem, chunk.columns.data(), chunk.vectorCount, chunk.objectives.data(), threads);
}

// Writes the chunk's messages and results; false if a line was malformed.
bool reportChunk(const std::string& name, LineChunk& chunk, std::ostream& results,
                 std::ostream& messages) {
  bool allWellFormed = true;
  chunk.output.clear();
  chunk.messageText.clear();
  std::size_t next = 0;
  for (std::size_t i = 0; i < chunk.lineCount; ++i) {
    switch (chunk.kinds[i]) {
      case cli::LineKind::blank:
        break;
      case cli::LineKind::vector:
        cli::appendObjective(chunk.objectives[next++], chunk.output);
        chunk.output += '\n';
        break;
      case cli::LineKind::malformed:
        chunk.messageText += name + ':' + std::to_string(chunk.firstLine + static_cast<long>(i)) +
                             ": " + chunk.problems[i] + '\n';
        chunk.output += "error\n";
        allWellFormed = false;
        break;
    }
  }
  // One write each: the threads evaluating the next chunk may write Lambert
  // reports to standard error meanwhile, which must not split a message.
  messages.write(chunk.messageText.data(), static_cast<std::streamsize>(chunk.messageText.size()));
  results.write(chunk.output.data(), static_cast<std::streamsize>(chunk.output.size()));
  return allWellFormed;
}

}  // namespace

ChunkedEvaluator::ChunkedEvaluator(unsigned threads, std::size_t chunkLines)
    : ChunkedEvaluator(missionProblem(), threads, chunkLines) {}

ChunkedEvaluator::ChunkedEvaluator(TrajectoryProblem problem, unsigned threads,
                                   std::size_t chunkLines)
    : problem_(std::move(problem)), threads_(threads), chunkLines_(chunkLines) {}

bool ChunkedEvaluator::evaluateSource(std::istream& in, const std::string& name,
                                      std::ostream& results, std::ostream& messages) {
  bool allWellFormed = true;
  LineChunk* reading = &chunks_[0];
  LineChunk* evaluated = nullptr;  // the previous chunk, not yet reported
  bool more = readChunk(in, chunkLines_, 1, *reading);
  while (more) {
    LineChunk* evaluating = reading;
    // The future's destructor waits for the evaluation, also when writing
    // or reading below throws.
    std::future<void> evaluation = std::async(
        std::launch::async, [this, evaluating] { evaluateChunk(problem_, threads_, *evaluating); });
    reading = evaluating == &chunks_[0] ? &chunks_[1] : &chunks_[0];
    if (evaluated != nullptr && !reportChunk(name, *evaluated, results, messages)) {
      allWellFormed = false;
    }
    const long nextLine = evaluating->firstLine + static_cast<long>(evaluating->lineCount);
    more = readChunk(in, chunkLines_, nextLine, *reading);
    evaluation.get();
    evaluated = evaluating;
  }
  if (evaluated != nullptr && !reportChunk(name, *evaluated, results, messages)) {
    allWellFormed = false;
  }
  return allWellFormed;
}

}  // namespace varnoke::eval
