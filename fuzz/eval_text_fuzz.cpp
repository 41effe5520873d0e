// The eval tool's text reader on arbitrary bytes: each line on its own
// through parseVectorLine, and the whole input through ChunkedEvaluator
// in chunks of seven lines and in one chunk. A line is blank, a vector of 22
// values or malformed with a short reason; the evaluator prints one result
// per vector or malformed line and one message per malformed line, the
// same text for any chunk size.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/silent_lambert.h"
#include "tools/cli/text.h"
#include "tools/eval/chunked_evaluator.h"
#include "varnoke/mission/mission.h"

namespace {

using varnoke::cli::LineKind;
using varnoke::eval::ChunkedEvaluator;
using varnoke::fuzz::check;

// The longest reason: a quoted token cut short, with its words.
constexpr std::size_t maxProblemLength = varnoke::cli::quotedTokenLength + 40;

struct Counts {
  std::size_t results = 0;
  std::size_t malformed = 0;
};

std::size_t lineCount(const std::string& text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// The evaluators live from input to input, as they do from source to
// source in the tool, so that their buffers are reused.
std::string evaluated(ChunkedEvaluator& evaluator, const std::string& text, std::string& messages) {
  std::istringstream in(text);
  std::ostringstream results;
  std::ostringstream messageStream;
  evaluator.evaluateSource(in, "fuzz", results, messageStream);
  messages = messageStream.str();
  return results.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varnoke::fuzz::silenceLambertReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  Counts counts;
  std::vector<double> values;
  std::string problem;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t lineBreak = text.find('\n', begin);
    const std::size_t end = lineBreak == std::string::npos ? text.size() : lineBreak;
    const std::string_view line(text.data() + begin, end - begin);
    switch (varnoke::cli::parseVectorLine(line, varnoke::missionVectorSize, values, problem)) {
      case LineKind::blank:
        check(values.empty() && problem.empty(), "a blank line left values or a problem");
        break;
      case LineKind::vector:
        check(values.size() == varnoke::missionVectorSize && problem.empty(),
              "a vector line without 22 values, or with a problem");
        ++counts.results;
        break;
      case LineKind::malformed:
        check(values.empty() && !problem.empty(), "a malformed line with values or no reason");
        check(problem.size() <= maxProblemLength, "a reason longer than a cut token makes it");
        ++counts.results;
        ++counts.malformed;
        break;
    }
    begin = end + 1;
  }

  static ChunkedEvaluator shortChunks(1, 7);
  static ChunkedEvaluator oneChunk(1);
  std::string messages;
  const std::string results = evaluated(shortChunks, text, messages);
  check(lineCount(results) == counts.results, "not one result line per vector or malformed line");
  check(lineCount(messages) == counts.malformed, "not one message per malformed line");
  std::string oneChunkMessages;
  check(evaluated(oneChunk, text, oneChunkMessages) == results && oneChunkMessages == messages,
        "the output depends on the chunk size");
  return 0;
}
