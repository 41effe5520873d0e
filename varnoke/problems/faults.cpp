#include "varnoke/problems/detail/faults.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

namespace varnoke {
namespace detail {

// Works byte by byte: ESC becomes \x1b, while UTF-8 outside the C1 controls passes through
// unchanged. The casts to unsigned matter, since a signed char above 0x7f would be negative and
// pass the c < 0x20 test.
std::string oneLine(std::string_view text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    char escaped[8];
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      line += escaped;
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      // U+0080 .. U+009F in UTF-8: C1 controls, U+009B is ESC [ to some
      // terminals.
      std::snprintf(escaped, sizeof escaped, "\\u%04x", next);
      line += escaped;
      ++i;
    } else {
      line += static_cast<char>(c);
    }
  }
  return line;
}

// Counts bytes: a name of 40 stays whole, one of 41 becomes its first 40 and three dots.
std::string cut(const std::string& name) {
  return name.size() <= 40 ? name : name.substr(0, 40) + "...";
}

toml::source_region lineRegion(std::size_t line) {
  toml::source_region where;
  where.begin.line = static_cast<toml::source_index>(line);
  return where;
}

Faults::Faults(std::string origin, LineNumbers lines) : origin_(std::move(origin)), lines_(lines) {}

std::string Faults::located(const toml::source_region& where, const std::string& key,
                            const std::string& what) const {
  std::string message = origin_;
  if (lines_ == LineNumbers::shown && where.begin.line > 0) {
    message += ":" + std::to_string(where.begin.line);
  }
  message += ": ";
  if (!key.empty()) message += key + ": ";
  // Keys and names come from the text: one line each, whatever they hold.
  return oneLine(message + what);
}

void Faults::add(const toml::source_region& where, const std::string& key,
                 const std::string& what) {
  messages_.push_back(located(where, key, what));
}

void Faults::warn(const toml::source_region& where, const std::string& key,
                  const std::string& what) {
  warnings_.push_back(located(where, key, what));
}

// Throws even if nothing was added, then with an empty text; warnings_ is not part of it.
void Faults::raise() const {
  std::string text;
  for (const std::string& message : messages_) {
    if (!text.empty()) text += '\n';
    text += message;
  }
  throw ProblemFileError(text);
}

std::string joined(std::initializer_list<const char*> names) {
  std::string text;
  for (const char* name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

std::string keyPath(const std::string& section, std::string_view key) {
  return section.empty() ? std::string(key) : section + "." + std::string(key);
}

// 17 significant digits read back as the same double: 2 gives "2", 0.1 gives
// "0.10000000000000001".
std::string shortest(double value) {
  std::ostringstream text;
  text.precision(17);
  text << value;
  return text.str();
}

void checkKeys(const toml::table& table, const std::string& section,
               std::initializer_list<const char*> known, Faults& faults) {
  for (const auto& [key, node] : table) {
    bool found = false;
    for (const char* name : known) found = found || key.str() == name;
    if (!found) {
      faults.add(key.source(), keyPath(section, key.str()),
                 "unknown key (known here: " + joined(known) + ")");
    }
  }
}

// Integers count as numbers, so 300 reads as 300.0.
std::optional<double> numberOf(const toml::node& node, const std::string& key, Faults& faults) {
  if (const auto* value = node.as_floating_point()) return value->get();
  if (const auto* value = node.as_integer()) return static_cast<double>(value->get());
  faults.add(node.source(), key, "expected a number");
  return std::nullopt;
}

// An empty string from valid means the value is accepted. The fallback is returned without passing
// through valid, and a missing key is a fault only when there is no fallback.
double readNumber(const toml::table& table, const std::string& section, const char* key,
                  std::optional<double> fallback, const std::function<std::string(double)>& valid,
                  Faults& faults) {
  const std::string path = keyPath(section, key);
  const toml::node* node = table.get(key);
  if (node == nullptr) {
    if (!fallback) faults.add(table.source(), path, "missing");
    return fallback.value_or(0.0);
  }
  const std::optional<double> value = numberOf(*node, path, faults);
  if (!value) return 0.0;
  const std::string fault = valid(*value);
  if (!fault.empty()) faults.add(node->source(), path, fault);
  return *value;
}

// TOML can spell inf and nan, so a parsed number still needs this test.
std::string finite(double value) { return std::isfinite(value) ? "" : "must be finite"; }

}  // namespace detail
}  // namespace varnoke
