/*
 * Turns one line of text into numbers in a single pass from left to right, with spaces or single
 * commas between them and a # starting a comment. Two flags carry the comma rule from token to
 * token, and the number count is checked only once the line is used up. On a malformed line values
 * comes back empty and problem holds the reason.
 */
#include "tools/eval/vector_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace varnoke::eval {

namespace {

// std::isspace is undefined for negative values, which a plain char above 127 may have.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool endsToken(char c) { return c == ',' || isSpace(c); }

// Reads a whole token as a double; false with the reason otherwise.
bool readNumber(const std::string& token, double& value, std::string& problem) {
  char* end = nullptr;
  // strtod leaves errno alone on success, so an old ERANGE would otherwise be taken for this
  // token's.
  errno = 0;
  value = std::strtod(token.c_str(), &end);
  // strtod stops at the first character it can't use, so "1.5x" ends early and is refused.
  if (end != token.c_str() + token.size()) {
    problem = "not a number: \"" + token + "\"";
    return false;
  }
  // ERANGE also marks underflow, which keeps strtod's nearest value.
  if (errno == ERANGE && std::isinf(value)) {
    problem = "out of double range: \"" + token + "\"";
    return false;
  }
  return true;
}

LineKind malformed(std::vector<double>& values, std::string& problem, std::string reason) {
  values.clear();
  problem = std::move(reason);
  return LineKind::Malformed;
}

}  // namespace

LineKind parseVectorLine(const std::string& line, std::size_t count, std::vector<double>& values,
                         std::string& problem) {
  values.clear();
  problem.clear();
  // Without a # find gives npos, and min then picks the line's size.
  const std::size_t end = std::min(line.find('#'), line.size());
  // A comma needs a number on each side: none may open the line, follow
  // another comma or close the line.
  bool numberBeforeComma = false;
  bool commaPending = false;
  std::size_t i = 0;
  while (i < end) {
    if (isSpace(line[i])) {
      ++i;
    } else if (line[i] == ',') {
      if (!numberBeforeComma)
        return malformed(values, problem, "a comma without a number before it");
      numberBeforeComma = false;
      commaPending = true;
      ++i;
    } else {
      std::size_t tokenEnd = i;
      while (tokenEnd < end && !endsToken(line[tokenEnd])) ++tokenEnd;
      double value;
      if (!readNumber(line.substr(i, tokenEnd - i), value, problem)) {
        values.clear();
        return LineKind::Malformed;
      }
      values.push_back(value);
      // Spaces leave this flag as it is, so "1 , 2" passes while "1,,2" fails at its second comma.
      numberBeforeComma = true;
      commaPending = false;
      i = tokenEnd;
    }
  }
  if (commaPending) return malformed(values, problem, "a comma without a number after it");
  if (values.empty()) return LineKind::Blank;
  if (values.size() != count) {
    const std::size_t found = values.size();
    return malformed(
        values, problem,
        "expected " + std::to_string(count) + " numbers, found " + std::to_string(found));
  }
  return LineKind::Vector;
}

}  // namespace varnoke::eval
