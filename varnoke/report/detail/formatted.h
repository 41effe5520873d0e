// printf into a std::string, for the report's texts and the tools that
// write numbers the same way. Not installed.
#pragma once

#include <cstdio>
#include <string>

namespace varnoke {

// The text that std::snprintf writes for format and values, whole however
// long it is.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
  char text[128];
  const int length = std::snprintf(text, sizeof text, format, values...);
  if (length < 0) return {};
  if (static_cast<std::size_t>(length) < sizeof text)
    return {text, static_cast<std::size_t>(length)};
  std::string longer(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(longer.data(), longer.size(), format, values...);
  longer.resize(static_cast<std::size_t>(length));
  return longer;
}

}  // namespace varnoke
