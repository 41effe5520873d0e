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

void writeDouble(std::ostream& out, double value);
double readDouble(std::istream& in);

// A count followed by the values, on one line.
void writeDoubles(std::ostream& out, const std::vector<double>& values);
void readDoubles(std::istream& in, std::vector<double>& values);

// Reads one word and sets failbit unless it is expected.
void expectWord(std::istream& in, const std::string& expected);

}  // namespace varnoke
