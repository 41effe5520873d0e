#include <toml++/toml.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "varnoke/problems/detail/character_guard.h"
#include "varnoke/problems/detail/faults.h"
#include "varnoke/problems/detail/validation.h"
#include "varnoke/problems/problem_file.h"

// Reading a problem file: the file's bytes, the guard, the TOML reader,
// then the checks.
namespace varnoke {

ProblemDefinition parseProblem(std::string_view text, const std::string& origin,
                               LineNumbers lines) {
  detail::Faults faults(origin.empty() ? "problem" : origin, lines);
  char32_t point = 0;
  if (const int line = detail::unsafeCharacterLine(text, point)) {
    toml::source_region where;
    where.begin.line = static_cast<toml::source_index>(line);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point));
    faults.add(where, "",
               std::string("the character ") + code +
                   " cannot be read safely by the TOML reader; in a string write it as \\u" +
                   (code + 2) + ", elsewhere leave it out");
    faults.raise();
  }
  toml::table root;
  try {
    root = toml::parse(text, origin);
  } catch (const toml::parse_error& error) {
    faults.add(error.source(), "", std::string(error.description()));
    faults.raise();
  }
  return detail::definitionOf(root, origin, faults);
}

ProblemDefinition loadProblem(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::string text;
  int error = errno;
  if (file != nullptr) {
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    error = std::ferror(file) ? errno : 0;
    std::fclose(file);
  }
  if (file == nullptr || error != 0) {
    throw ProblemFileError(path + ": cannot read the problem file: " + std::strerror(error));
  }
  return parseProblem(text, path);
}

}  // namespace varnoke
