#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "tools/cli/line_reader.h"
#include "tools/cli/text.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke::eval {

// Lines read at a time unless the caller says otherwise: long runs of work
// for the threads to share.
constexpr std::size_t defaultChunkLines = 65536;

// Characters of text after which a chunk takes no further line, so that
// long lines make shorter chunks and the buffers stay at a few tens of
// megabytes.
constexpr std::size_t chunkTextLimit = std::size_t{16} << 20;

// A run of input lines and what became of them.
struct LineChunk {
  long firstLine = 1;                 // number of the first line in its source
  std::size_t lineCount = 0;          // lines in use
  std::vector<char> text;             // their text, one line after the other; grows, then reused
  std::vector<std::size_t> lineEnds;  // per line, where its text ends
  std::vector<char> tooLong;          // per line, whether it was longer than maxLineLength
  std::vector<cli::LineKind> kinds;   // per line
  std::vector<std::string> problems;  // per line, why a malformed one is
  std::vector<double> objectives;     // per line, that of a vector line
  std::string output;                 // the result lines
  std::string messageText;            // the messages for malformed lines
};

// Evaluates decision-vector text a chunk of lines at a time. The threads
// take blocks of a chunk's lines as they become free and parse and
// evaluate each line of a block in one go; meanwhile the calling thread
// writes the results of the chunk before and reads the chunk after into
// its buffers, then joins them on the blocks left. So a chunk waits for
// its threads once, and a thread that the system runs late holds up only
// the block it has. Memory stays bounded for inputs of any length, lines
// of any length included, and the buffers and threads are reused from one
// chunk and one source to the next. The output does not depend on the
// number of threads or on the chunk size.
class ChunkedEvaluator {
 public:
  // Given:
  //   problem      what the vectors are evaluated on (the mission when not
  //                given); a vector line has decisionVectorSize(problem)
  //                numbers
  //   threads      threads to parse and evaluate on, >= 1, besides the
  //                calling thread, which reads and writes (and takes
  //                blocks too once it is done); they start with the first
  //                chunk, as many as it has blocks for
  //   chunkLines   lines read at a time, >= 1
  explicit ChunkedEvaluator(unsigned threads, std::size_t chunkLines = defaultChunkLines);
  ChunkedEvaluator(TrajectoryProblem problem, unsigned threads,
                   std::size_t chunkLines = defaultChunkLines);
  ~ChunkedEvaluator();

  // Evaluates every line of one source.
  //
  // Given:
  //   in         the source, read to its end
  //   name       the source's name in messages
  // Returned (arguments):
  //   results    per vector or malformed line, in input order, one line:
  //              the objective as appendObjective writes it, or "error"
  //   messages   per malformed line, in input order: "NAME:LINE: why";
  //              for a line longer than maxLineLength, "line longer than
  //              1048576 characters"
  // Returned (function value):
  //              false if any line was malformed
  //
  // The standard allocation failure and std::system_error (no thread
  // could be started) pass through, once every thread has ended; results
  // then lack the chunks from the failing one on.
  bool evaluateSource(std::istream& in, const std::string& name, std::ostream& results,
                      std::ostream& messages);

 private:
  class Workers;

  // The workers, started for a chunk of `lines` lines if there are none or
  // too few for it.
  Workers& workersFor(std::size_t lines);

  TrajectoryProblem problem_;
  unsigned threads_;
  std::size_t chunkLines_;
  std::unique_ptr<Workers> workers_;
  LineChunk chunks_[2];  // one evaluated while the other is written, then read into
};

}  // namespace varnoke::eval
