/*
 * Turns text sources into decision vectors, either streaming each one to a visitor or fetching the
 * one on a given line. Both entry points hand readSources a callback that works through one open
 * stream, taking lines with readBoundedLine and classifying them with parseVectorLine. The
 * callback's result reports soundness, while its separate stop flag ends the reading.
 */
#include "tools/cli/vector_lines.h"

#include <istream>
#include <ostream>

#include "tools/cli/line_reader.h"
#include "tools/cli/messages.h"
#include "tools/cli/sources.h"
#include "tools/cli/text.h"

namespace varnoke::cli {

namespace {

// Reads one source; false if a line was malformed or the source failed.
bool readSource(std::istream& in, const std::string& name, std::size_t vectorSize,
                std::ostream& messages, const VectorVisitor& visit, bool& stopped) {
  bool sound = true;
  std::vector<char> text;
  std::vector<double> values;
  std::string problem;
  for (long number = 1; !stopped; ++number) {
    // The length is both where readBoundedLine starts writing and the end it returns, so zeroing
    // it makes each line overwrite the one before.
    std::size_t length = 0;
    bool tooLong = false;
    if (!readBoundedLine(in, text, length, tooLong)) break;
    if (tooLong) {
      messages << name << ':' << number << ": " << lineTooLong() << '\n';
      sound = false;
      // The loop still increments the number, so later messages keep the right line.
      continue;
    }
    switch (parseVectorLine({text.data(), length}, vectorSize, values, problem)) {
      case LineKind::blank:
        break;
      case LineKind::malformed:
        messages << name << ':' << number << ": " << problem << '\n';
        sound = false;
        break;
      case LineKind::vector:
        // Stopping is not a failure: sound stays as it was. The visitor sees a buffer that later
        // lines reuse, so it must copy values it wants to keep.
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

bool readVectorOnLine(const std::vector<std::string>& files, std::istream& standardInput,
                      const std::string& command, std::size_t vectorSize, long number,
                      std::ostream& messages, std::vector<double>& x, std::string& source) {
  // At most one name is kept; an empty list stays empty, which means standard input.
  const std::vector<std::string> first(files.begin(), files.begin() + (files.empty() ? 0 : 1));
  bool found = false;
  const bool readable = readSources(
      first, standardInput, command, messages,
      [&](std::istream& in, const std::string& name, bool& stop) {
        stop = true;
        source = name;
        std::vector<char> text;
        std::size_t length = 0;
        bool tooLong = false;
        for (long line = 1; line <= number; ++line) {
          length = 0;
          if (!readBoundedLine(in, text, length, tooLong)) {
            if (in.bad()) return false;  // readSources says so
            messages << name << ": no line " << number << " (" << line - 1
                     << (line == 2 ? " line)" : " lines)") << '\n';
            return false;
          }
        }
        if (tooLong) {
          messages << name << ':' << number << ": " << lineTooLong() << '\n';
          return false;
        }
        std::string problem;
        switch (parseVectorLine({text.data(), length}, vectorSize, x, problem)) {
          case LineKind::vector:
            found = true;
            return true;
          case LineKind::blank:
            messages << name << ':' << number << ": no decision vector (a blank or comment line)\n";
            return false;
          case LineKind::malformed:
            messages << name << ':' << number << ": " << problem << '\n';
            return false;
        }
        return false;
      });
  return readable && found;
}

}  // namespace varnoke::cli
