#include "tools/cli/messages.h"

#include "tools/cli/line_reader.h"

namespace varnoke::cli {

const std::string& lineTooLong() {
  static const std::string text =
      "line longer than " + std::to_string(maxLineLength) + " characters";
  return text;
}

std::string cannotRead(const std::string& name) { return "cannot read " + name; }

std::string readErrorIn(const std::string& name) { return "read error in " + name; }

std::string cannotWrite(const std::string& name) { return "cannot write " + name; }

}  // namespace varnoke::cli
