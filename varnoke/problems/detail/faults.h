#pragma once

#include <toml++/toml.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "varnoke/problems/problem_file.h"

// What the reading and the checks of a problem file share: the faults found
// so far and the readers of keys and numbers that add to them.
namespace varnoke {
namespace detail {

// Text on one line: line breaks and other control characters (C0, U+007F
// and the C1 controls U+0080 .. U+009F) escaped, as the reader's messages
// and the file's keys and names may hold them.
std::string oneLine(std::string_view text);

// A name quoted in a message, cut after 40 characters.
std::string cut(const std::string& name);

// Where a fault found outside the TOML reader is: its line.
toml::source_region lineRegion(std::size_t line);

// Every fault of one text, each with where it is.
class Faults {
 public:
  Faults(std::string origin, LineNumbers lines);

  void add(const toml::source_region& where, const std::string& key, const std::string& what);
  void add(const std::string& key, const std::string& what) { add({}, key, what); }

  // What looks wrong but may be meant: told, not refused.
  void warn(const toml::source_region& where, const std::string& key, const std::string& what);
  std::vector<std::string> warnings() const { return warnings_; }

  bool any() const { return !messages_.empty(); }

  // Throws ProblemFileError with every fault, one a line.
  [[noreturn]] void raise() const;

 private:
  std::string located(const toml::source_region& where, const std::string& key,
                      const std::string& what) const;

  std::string origin_;
  LineNumbers lines_;
  std::vector<std::string> messages_;
  std::vector<std::string> warnings_;
};

std::string joined(std::initializer_list<const char*> names);

std::string keyPath(const std::string& section, std::string_view key);

// The number in 17 significant digits, which read back as the same double.
std::string shortest(double value);

// Keys outside the known set are faults: a misspelt key would otherwise be
// silently left at its default.
void checkKeys(const toml::table& table, const std::string& section,
               std::initializer_list<const char*> known, Faults& faults);

// A number (integer or float) at node, or a fault on key.
std::optional<double> numberOf(const toml::node& node, const std::string& key, Faults& faults);

// A required or defaulted number of a section, checked by valid (which
// returns what is wrong, or nothing).
double readNumber(const toml::table& table, const std::string& section, const char* key,
                  std::optional<double> fallback, const std::function<std::string(double)>& valid,
                  Faults& faults);

// valid for readNumber: any finite number.
std::string finite(double value);

}  // namespace detail
}  // namespace varnoke
