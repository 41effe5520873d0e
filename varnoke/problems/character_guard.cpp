#include "varnoke/problems/detail/character_guard.h"

#include <cstddef>

namespace varnoke {
namespace detail {

// toml++ 3.3's test for non-ASCII white space, which it runs on characters wherever
// white space may stand (between tokens, after a number, after a
// line-ending backslash in a string), reaches an unreachable branch for
// these code points, undefined behaviour; they are refused wherever they
// appear, before the reader sees them. In a string, an escape (\u00E9)
// stands for any of them.
bool readsSafely(char32_t c) {
  if (c == 0xA0 || c == 0x3000 || c == 0xFEFF) return true;
  return !((c >= 0xA1 && c <= 0x499) || (c >= 0x2C7E && c <= 0x3057) ||
           (c >= 0xFC26 && c <= 0xFEFE));
}

int unsafeCharacterLine(std::string_view text, char32_t& found) {
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') ++line;
    if (c < 0x80) continue;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t point = c & (0x3F >> extra);
    bool whole = extra > 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; whole && k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    if (!whole) continue;
    i += static_cast<std::size_t>(extra);
    if (!readsSafely(point)) {
      found = point;
      return line;
    }
  }
  return 0;
}

}  // namespace detail
}  // namespace varnoke
