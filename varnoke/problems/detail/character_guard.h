#pragma once

#include <string_view>

// The guard in front of the TOML reader: the code points that the reader
// cannot take safely, found before it sees them.
namespace varnoke {
namespace detail {

// Whether the TOML reader (toml++ 3.3) can take the code point safely.
bool readsSafely(char32_t c);

// The line and code point of the first character that the reader cannot
// take safely (readsSafely), or line 0. Malformed UTF-8 is left to the
// reader, which refuses it.
int unsafeCharacterLine(std::string_view text, char32_t& found);

}  // namespace detail
}  // namespace varnoke
