#include "tools/eval/vector_lines.h"

#include <istream>
#include <limits>
#include <ostream>

#include "tools/eval/chunked_evaluator.h"
#include "tools/eval/sources.h"
#include "tools/eval/text.h"

namespace varnoke::eval {

namespace {

// Reads one line of at most maxLineLength characters into line; a longer
// one is skipped to its end and tooLong set. False when none is left.
bool readBoundedLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  if (!in.good()) return false;
  char c;
  bool any = false;
  while (in.get(c)) {
    any = true;
    if (c == '\n') return true;
    if (line.size() == maxLineLength) {
      tooLong = true;
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      return true;
    }
    line += c;
  }
  return any;
}

// Reads one source; false if a line was malformed or the source failed.
bool readSource(std::istream& in, const std::string& name, std::size_t vectorSize,
                std::ostream& messages, const VectorVisitor& visit, bool& stopped) {
  bool sound = true;
  std::string line;
  std::vector<double> values;
  std::string problem;
  bool tooLong;
  for (long number = 1; !stopped && readBoundedLine(in, line, tooLong); ++number) {
    if (tooLong) {
      messages << name << ':' << number << ": line longer than " << maxLineLength
               << " characters\n";
      sound = false;
      continue;
    }
    switch (parseVectorLine(line, vectorSize, values, problem)) {
      case LineKind::Blank:
        break;
      case LineKind::Malformed:
        messages << name << ':' << number << ": " << problem << '\n';
        sound = false;
        break;
      case LineKind::Vector:
        stopped = !visit(values, name, number);
        break;
    }
  }
  return sound;
}

}  // namespace

bool readVectorLines(const std::vector<std::string>& files, std::istream& standardInput,
                     const std::string& command, std::size_t vectorSize, std::ostream& messages,
                     const VectorVisitor& visit) {
  return readSources(files, standardInput, command, messages,
                     [&](std::istream& in, const std::string& name, bool& stop) {
                       return readSource(in, name, vectorSize, messages, visit, stop);
                     });
}

}  // namespace varnoke::eval
