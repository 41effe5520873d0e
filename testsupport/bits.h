#pragma once

// The bit pattern of a double, for tests that compare results bit for bit
// (NaN payloads and the sign of zero included), as == cannot.

#include <cstdint>
#include <cstring>

namespace varnoke::testsupport {

inline std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace varnoke::testsupport
