#include "tools/eval/chunked_evaluator.h"

#include <algorithm>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>

#include "tools/cli/line_reader.h"
#include "tools/cli/messages.h"
#include "varnoke/mission/mission.h"
#include "varnoke/parallel/worker_pool.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke::eval {

namespace {

// Fewest lines of a chunk that make a thread of their own worth starting.
constexpr std::size_t minLinesPerThread = 256;

// Lines that a thread claims at a time: a block parses and evaluates in
// well under a millisecond, so that claiming it costs nothing next to its
// work, and a full chunk makes about a thousand blocks to share out.
constexpr std::size_t blockLines = 64;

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

// Writes the chunk's messages and results; false if a line was malformed.
bool reportChunk(const std::string& name, LineChunk& chunk, std::ostream& results,
                 std::ostream& messages) {
  bool allWellFormed = true;
  chunk.output.clear();
  chunk.messageText.clear();
  for (std::size_t i = 0; i < chunk.lineCount; ++i) {
    switch (chunk.kinds[i]) {
      case cli::LineKind::blank:
        break;
      case cli::LineKind::vector:
        cli::appendObjective(chunk.objectives[i], chunk.output);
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

// The threads of an evaluator, each with its own evaluator (built on that
// thread, so that the evaluations allocate nothing and the workspaces of
// different threads share no cache lines) and its own parsed values.
class ChunkedEvaluator::Workers {
 public:
  Workers(const TrajectoryProblem& problem, unsigned helpers)
      : vectorSize_(decisionVectorSize(problem)), scratch_(helpers + 1), pool_(helpers + 1) {
    pool_.run([&](std::size_t worker) {
      scratch_[worker].evaluator = std::make_unique<TrajectoryEvaluator>(problem);
      scratch_[worker].values.reserve(vectorSize_);
    });
  }

  std::size_t helpers() const { return pool_.size() - 1; }

  // Parses and evaluates every line of chunk, block by block, while the
  // calling thread runs alongside() and then takes blocks too.
  void evaluate(LineChunk& chunk, const std::function<void()>& alongside) {
    chunk.kinds.resize(chunk.lineCount);
    if (chunk.problems.size() < chunk.lineCount) chunk.problems.resize(chunk.lineCount);
    chunk.objectives.resize(chunk.lineCount);
    const std::size_t blocks = (chunk.lineCount + blockLines - 1) / blockLines;
    pool_.forEach(
        blocks,
        [&](std::size_t worker, std::size_t block) {
          Scratch& own = scratch_[worker];
          const std::size_t end = std::min(chunk.lineCount, (block + 1) * blockLines);
          for (std::size_t i = block * blockLines; i < end; ++i) {
            if (chunk.tooLong[i]) {
              chunk.kinds[i] = cli::LineKind::malformed;
              chunk.problems[i] = cli::lineTooLong();
              continue;
            }
            chunk.kinds[i] = cli::parseVectorLine(lineText(chunk, i), vectorSize_, own.values,
                                                  chunk.problems[i]);
            if (chunk.kinds[i] == cli::LineKind::vector) {
              chunk.objectives[i] = own.evaluator->objective({own.values.data(), vectorSize_});
            }
          }
        },
        alongside);
  }

 private:
  struct Scratch {
    std::unique_ptr<TrajectoryEvaluator> evaluator;
    std::vector<double> values;
  };

  std::size_t vectorSize_;
  std::vector<Scratch> scratch_;  // one per worker
  WorkerPool pool_;
};

ChunkedEvaluator::ChunkedEvaluator(unsigned threads, std::size_t chunkLines)
    : ChunkedEvaluator(missionProblem(), threads, chunkLines) {}

ChunkedEvaluator::ChunkedEvaluator(TrajectoryProblem problem, unsigned threads,
                                   std::size_t chunkLines)
    : problem_(std::move(problem)), threads_(threads), chunkLines_(chunkLines) {}

ChunkedEvaluator::~ChunkedEvaluator() = default;

ChunkedEvaluator::Workers& ChunkedEvaluator::workersFor(std::size_t lines) {
  const unsigned wanted =
      static_cast<unsigned>(std::clamp<std::size_t>(lines / minLinesPerThread, 1, threads_));
  if (workers_ == nullptr || workers_->helpers() < wanted) {
    workers_.reset();
    workers_ = std::make_unique<Workers>(problem_, wanted);
  }
  return *workers_;
}

bool ChunkedEvaluator::evaluateSource(std::istream& in, const std::string& name,
                                      std::ostream& results, std::ostream& messages) {
  bool allWellFormed = true;
  LineChunk* reading = &chunks_[0];
  LineChunk* evaluated = nullptr;  // the previous chunk, not yet reported
  bool more = readChunk(in, chunkLines_, 1, *reading);
  while (more) {
    LineChunk* evaluating = reading;
    reading = evaluating == &chunks_[0] ? &chunks_[1] : &chunks_[0];
    const long nextLine = evaluating->firstLine + static_cast<long>(evaluating->lineCount);
    // An exception of reading or writing leaves once the blocks are done.
    workersFor(evaluating->lineCount).evaluate(*evaluating, [&] {
      if (evaluated != nullptr && !reportChunk(name, *evaluated, results, messages)) {
        allWellFormed = false;
      }
      more = readChunk(in, chunkLines_, nextLine, *reading);
    });
    evaluated = evaluating;
  }
  if (evaluated != nullptr && !reportChunk(name, *evaluated, results, messages)) {
    allWellFormed = false;
  }
  return allWellFormed;
}

}  // namespace varnoke::eval
