#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "varnoke/problems/detail/faults.h"

// The guard in front of the TOML reader (toml++ 3.3). Its test for
// non-ASCII white space reaches an unreachable branch (undefined behaviour)
// for some code points wherever it runs on them, and its parser recurses
// once for each part of a dotted key; the guard keeps both from it, and
// knows where brackets open for the reader's messages.
namespace varnoke {
namespace detail {

// Whether the TOML reader's test for white space is defined on the code
// point.
bool readsSafely(char32_t c);

// The text as the reader may take it: the code points it cannot take
// replaced by ? in comments and by their escape (\u00E9) in basic strings,
// which stands for the same text. A fault is added (and nothing returned)
// for such a code point outside strings and comments, where TOML does not
// allow it anyway, in a literal string, which has no escapes, or after a
// backslash; and for nesting deeper than maxProblemNesting.
std::optional<std::string> readerText(std::string_view text, Faults& faults);

// The line where the innermost bracket or brace still open at the start of
// line `line` was opened, or 0 if none is open there.
std::size_t openedBracketLine(std::string_view text, std::size_t line);

}  // namespace detail
}  // namespace varnoke
