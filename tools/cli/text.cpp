#include "tools/cli/text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace varnoke::cli {

namespace {

// White space of the C locale, the one that the program runs in, without
// std::isspace's locale lookup for every character.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool endsToken(char c) { return c == ',' || isSpace(c); }

// A token as a message quotes it: in quotes, cut after quotedTokenLength
// characters and marked "...", so that a message stays short whatever the
// line holds. The cut moves back to the start of a UTF-8 sequence (at most
// three continuation bytes) rather than split one.
std::string quoted(std::string_view token) {
  if (token.size() <= quotedTokenLength) return '"' + std::string(token) + '"';
  std::size_t cut = quotedTokenLength;
  const auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  while (cut > quotedTokenLength - 3 && isContinuation(token[cut])) --cut;
  return '"' + std::string(token.substr(0, cut)) + "...\"";
}

// Reads the whole token [begin, end) as a double; false with the reason
// otherwise. from_chars reads the plain decimal numbers of most input fast;
// whatever it does not read in full (a sign '+', hexadecimal, a value out of
// range, NaN with its payload, no number at all) goes to strtod, whose
// reading defines the input. Both round correctly, so a number that both
// read gets the same double.
bool readNumber(const char* begin, const char* end, double& value, std::string& problem) {
  const std::from_chars_result fast = std::from_chars(begin, end, value);
  if (fast.ec == std::errc() && fast.ptr == end && !std::isnan(value)) return true;

  const std::string token(begin, end);
  char* stop = nullptr;
  errno = 0;
  value = std::strtod(token.c_str(), &stop);
  if (stop != token.c_str() + token.size()) {
    problem = "not a number: " + quoted(token);
    return false;
  }
  // ERANGE also marks underflow, which keeps strtod's nearest value.
  if (errno == ERANGE && std::isinf(value)) {
    problem = "out of double range: " + quoted(token);
    return false;
  }
  return true;
}

LineKind malformed(std::vector<double>& values, std::string& problem, std::string reason) {
  values.clear();
  problem = std::move(reason);
  return LineKind::malformed;
}

}  // namespace

LineKind parseVectorLine(std::string_view line, std::size_t count, std::vector<double>& values,
                         std::string& problem) {
  values.clear();
  problem.clear();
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
      if (!readNumber(line.data() + i, line.data() + tokenEnd, value, problem)) {
        values.clear();
        return LineKind::malformed;
      }
      values.push_back(value);
      numberBeforeComma = true;
      commaPending = false;
      i = tokenEnd;
    }
  }
  if (commaPending) return malformed(values, problem, "a comma without a number after it");
  if (values.empty()) return LineKind::blank;
  if (values.size() != count) {
    const std::size_t found = values.size();
    return malformed(
        values, problem,
        "expected " + std::to_string(count) + " numbers, found " + std::to_string(found));
  }
  return LineKind::vector;
}

void appendObjective(double objective, std::string& text) {
  // printf would write "-nan" for a NaN with its sign bit set.
  if (std::isnan(objective)) {
    text += "nan";
    return;
  }
  // to_chars with a precision is defined as printf's %.17g in the C locale,
  // without printf's cost; it also writes inf and -inf.
  char digits[32];  // the longest, "-1.2345678901234567e-308", has 24 characters
  const std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits, objective, std::chars_format::general, 17);
  text.append(digits, written.ptr);
}

void appendShortest(double value, std::string& text) {
  if (std::isnan(value)) {
    text += "nan";
    return;
  }
  char digits[32];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, written.ptr);
}

}  // namespace varnoke::cli
