#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace varnoke {

// Helpers for the optimiser's state as text: every double as its 64-bit
// pattern in hex, so that a state read back is the state written, bit for
// bit. A read that fails sets failbit on the stream and returns 0.
//
// A state is read against what the reader allows: every count is checked
// against the largest that the reader's settings and dimension allow
// before anything is sized by it, so that a damaged or hostile state
// cannot make the reader allocate more than its own state holds.

// Characters that one number or word of a state takes at most, with its
// separator: a 64-bit count has up to 20 decimal digits, a double's pattern
// 16 hex digits, the longest word ("varnoke-optimizer-state") 23
// characters.
constexpr std::size_t largestFieldLength = 24;

void writeDouble(std::ostream& out, double value);
double readDouble(std::istream& in);

// A count followed by the values, on one line: 1 + values.size() fields.
// The reader sets failbit, and leaves values empty, for a count above
// largest.
void writeDoubles(std::ostream& out, const std::vector<double>& values);
void readDoubles(std::istream& in, std::vector<double>& values, std::size_t largest);

// Reads one word and sets failbit unless it is expected.
void expectWord(std::istream& in, const std::string& expected);

}  // namespace varnoke
