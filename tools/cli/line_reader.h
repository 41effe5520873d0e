// Lines read with a bound on their length, so that no input makes a
// command keep more than that much of one line.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace varnoke::cli {

// Longest line read (characters before its line break): a longer one is a
// malformed line, skipped to its end without being kept.
constexpr std::size_t maxLineLength = std::size_t{1} << 20;

// Reads the next line of a source into a buffer, after the text already
// there.
//
// Given:
//   in        the source
//   text      the buffer; grown to hold used + maxLineLength + 2 characters
//   used      characters of text in use before the line
// Returned (arguments):
//   text      the line's text from used on, without its line break
//   used      advanced past the line's text; unchanged for a line longer
//             than maxLineLength, which is read to its end and not kept
//   tooLong   whether the line was longer than maxLineLength
// Returned (function value):
//   false when no line was left, or on a read error (in.bad(), which the
//   caller reports)
bool readBoundedLine(std::istream& in, std::vector<char>& text, std::size_t& used, bool& tooLong);

}  // namespace varnoke::cli
