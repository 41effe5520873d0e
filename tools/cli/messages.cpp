/*
 * Puts message texts together from a name and, for failed reads, the system's words for an error
 * number.
 */
#include "tools/cli/messages.h"

#include <cstring>

#include "tools/cli/line_reader.h"

namespace varnoke::cli {

const std::string& lineTooLong() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::string text =
      "line longer than " + std::to_string(maxLineLength) + " characters";
  return text;
}

std::string cannotRead(const std::string& name, int error) {
  return "cannot read " + name + ": " + std::strerror(error);
}

std::string readErrorIn(const std::string& name, int error) {
  return "read error in " + name + ": " + std::strerror(error);
}

std::string cannotWrite(const std::string& name) { return "cannot write " + name; }

}  // namespace varnoke::cli
