// The eval tool's text: lines of decision vectors in, objectives out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnoke::cli {

// Characters of a token that a message quotes; a longer one is cut there
// and marked "...".
constexpr std::size_t quotedTokenLength = 40;

// What one line of input holds.
enum class LineKind {
  blank,      // only white space and a comment, or nothing
  vector,     // the expected count of numbers
  malformed,  // anything else
};

// Reads one line of decision-vector text: numbers separated by white space
// or by one comma (with any white space around it); '#' starts a comment
// that runs to the end of the line. A number is what strtod reads in full
// (decimal or hexadecimal, nan, inf, infinity, any case).
//
// Given:
//   line       one line without its line break
//   count      number of values a vector has
// Returned (function value):
//              the kind of line
// Returned (arguments):
//   values     the numbers of a Vector line, in order; cleared otherwise
//   problem    for a Malformed line, why: a token that is not a number, a
//              value beyond the range of double (the token quoted, cut
//              after quotedTokenLength characters), a comma without a
//              number on one side, or the wrong count; cleared otherwise
//
// A value too small for a normal double reads as the subnormal or zero that
// strtod rounds it to, and is accepted; a finite value too large for any
// double is out of range (the words inf and infinity are not).
LineKind parseVectorLine(std::string_view line, std::size_t count, std::vector<double>& values,
                         std::string& problem);

// Appends an objective as text that strtod reads back as the same double:
// 17 significant digits, as printf's "%.17g" writes them; "nan" for every
// NaN, "inf" and "-inf".
//
// Given:
//   objective   the value (km/s)
// Returned (arguments):
//   text        the value's text appended; nothing else changed
void appendObjective(double objective, std::string& text);

// Appends a number in the shortest text that strtod reads back as the same
// double (9740.6, not 9740.6000000000004); "nan" for every NaN.
void appendShortest(double value, std::string& text);

}  // namespace varnoke::cli
