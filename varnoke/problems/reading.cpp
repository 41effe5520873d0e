#include <toml++/toml.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "varnoke/problems/detail/character_guard.h"
#include "varnoke/problems/detail/faults.h"
#include "varnoke/problems/detail/validation.h"
#include "varnoke/problems/problem_file.h"

// Reading a problem file: the file's bytes, the guard, the TOML reader,
// then the checks.
namespace varnoke {

namespace {

std::string sizeFault() {
  return "larger than the limit of " + std::to_string(maxProblemFileBytes) +
         " bytes for a problem file";
}

}  // namespace

ProblemDefinition parseProblem(std::string_view text, const std::string& origin,
                               LineNumbers lines) {
  detail::Faults faults(origin.empty() ? "problem" : origin, lines);
  if (text.size() > maxProblemFileBytes) {
    faults.add("", sizeFault());
    faults.raise();
  }
  const std::optional<std::string> safe = detail::readerText(text, faults);
  if (!safe) faults.raise();
  toml::table root;
  try {
    root = toml::parse(*safe, origin);
  } catch (const toml::parse_error& error) {
    // An array left open runs on into the next lines, where the reader
    // stops: the fault is where it was opened.
    const std::size_t line = error.source().begin.line;
    const std::size_t opened = detail::openedBracketLine(*safe, line);
    std::string what(error.description());
    if (opened > 0 && opened < line) {
      faults.add(
          detail::lineRegion(opened), "",
          "a bracket opened here is still open on line " + std::to_string(line) + ": " + what);
    } else {
      faults.add(error.source(), "", what);
    }
    faults.raise();
  }
  return detail::definitionOf(root, origin, faults);
}

ProblemDefinition loadProblem(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::string text;
  int error = errno;
  if (file != nullptr) {
    // One byte past the limit tells that the file is larger.
    char chunk[4096];
    std::size_t got = 0;
    while (text.size() <= maxProblemFileBytes &&
           (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
      text.append(chunk, got);
    }
    error = std::ferror(file) ? errno : 0;
    std::fclose(file);
  }
  if (file == nullptr || error != 0) {
    throw ProblemFileError(path + ": cannot read the problem file: " + std::strerror(error));
  }
  return parseProblem(text, path);
}

}  // namespace varnoke
