/*
 * Writes and reads the words, counts and doubles of a saved state. Failures are left in the
 * stream's failbit, so a caller can read several fields and check once.
 */
#include "varnoke/optimize/detail/state_text.h"

#include <cstring>
#include <ios>
#include <istream>
#include <ostream>

namespace varnoke {

void writeDouble(std::ostream& out, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Restored afterwards, or the counts that follow would come out in hex.
  const std::ios::fmtflags flags = out.flags();
  out << std::hex << bits;
  out.flags(flags);
}

double readDouble(std::istream& in) {
  std::uint64_t bits = 0;
  const std::ios::fmtflags flags = in.flags();
  in >> std::hex >> bits;
  in.flags(flags);
  if (!in) return 0.0;
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void writeDoubles(std::ostream& out, const std::vector<double>& values) {
  out << values.size();
  for (double value : values) {
    out << ' ';
    writeDouble(out, value);
  }
  out << '\n';
}

void readDoubles(std::istream& in, std::vector<double>& values, std::size_t largest) {
  std::size_t count = 0;
  in >> count;
  // Tested before the resize, so a false count cannot cause a huge allocation.
  if (!in || count > largest) {
    in.setstate(std::ios::failbit);
    values.clear();
    return;
  }
  values.resize(count);
  // If the text ends early, the remaining values become 0 and the stream stays failed.
  for (double& value : values) value = readDouble(in);
}

void expectWord(std::istream& in, const std::string& expected) {
  std::string word;
  in >> word;
  if (word != expected) in.setstate(std::ios::failbit);
}

}  // namespace varnoke
