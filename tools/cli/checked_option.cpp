/*
 * Turns option texts into counts, numbers and choice indices, and reports a wrong text as a usage
 * error. addChecked wraps a reading function in a CLI11 callback that throws when it returns
 * false, and addChoice builds on it.
 */
#include "tools/cli/checked_option.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace varnoke::cli {

bool readCount(const std::string& text, std::uint64_t low, std::uint64_t high,
               std::uint64_t& value) {
  if (text.empty() || text.size() > 30) return false;
  bool digitsOnly = true;
  for (char c : text) digitsOnly = digitsOnly && c >= '0' && c <= '9';
  std::uint64_t count = 0;
  if (digitsOnly) {
    // Digits are read exactly, past 2^53 too.
    for (char c : text) {
      const auto digit = static_cast<std::uint64_t>(c - '0');
      // Tests for overflow before multiplying. With 1844674407370955161 read so far, a last digit
      // 5 gives exactly UINT64_MAX and passes, while for 6 the bound drops to 1844674407370955160
      // and the text is refused.
      if (count > (UINT64_MAX - digit) / 10) return false;
      count = count * 10 + digit;
    }
  } else {
    double number = 0.0;
    // The negated comparison also refuses NaN. 2.5e3 becomes 2500, but 2.5 differs from its floor
    // and fails.
    if (!readNumber(text, number) || !(number >= 0.0) || number > 9007199254740992.0 ||
        number != std::floor(number) || text[0] == '-' || text[0] == '+') {
      return false;
    }
    count = static_cast<std::uint64_t>(number);
  }
  if (count < low || count > high) return false;
  value = count;
  return true;
}

bool readNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Sets value even when the text is refused: 12x stores 12 and returns false because end stops at
  // the x.
  value = std::strtod(text.c_str(), &end);
  return *end == '\0';
}

void addChecked(CLI::App& app, const std::string& name, const std::string& needs,
                std::function<bool(const std::string& text)> read) {
  app.add_option_function<std::string>(
         name,
         [name, needs, read](const std::string& text) {
           if (!read(text)) {
             throw CLI::ValidationError(name + " needs " + needs + ", not \"" + text + "\"");
           }
         })
      ->expected(0, 1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void addChoice(CLI::App& app, const std::string& name, const std::vector<std::string>& choices,
               int& value) {
  std::string needs;
  for (std::size_t k = 0; k < choices.size(); ++k) {
    // Three choices a, b and c read "a, b or c".
    needs += (k == 0 ? "" : k + 1 == choices.size() ? " or " : ", ") + choices[k];
  }
  // value is captured by reference and must outlive the parse. Only the text is lowered, so a
  // choice has to be given in lower case to match.
  addChecked(app, name, needs, [&value, choices](const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::size_t k = 0; k < choices.size(); ++k) {
      if (lower == choices[k]) {
        value = static_cast<int>(k);
        return true;
      }
    }
    return false;
  });
}

}  // namespace varnoke::cli
