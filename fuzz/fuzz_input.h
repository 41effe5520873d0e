// What every fuzz target shares: the fuzzer's bytes read as the values a
// target needs, and the check that ends a run with a report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace varnoke::fuzz {

// Reads values off the front of the fuzzer's input; once it is used up,
// every value reads as zero, so that any input, the empty one included,
// makes a whole case.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next sizeof(T) bytes as a T of any trivially copyable type, every
  // bit pattern included (NaN payloads, subnormals, enum values that name
  // no enumerator).
  template <typename T>
  T next() {
    T value;
    std::memset(&value, 0, sizeof value);
    const std::size_t count = sizeof value < size_ ? sizeof value : size_;
    std::memcpy(&value, data_, count);
    data_ += count;
    size_ -= count;
    return value;
  }

  // A number from 0 to count - 1, from one byte; count from 1 to 256.
  unsigned below(unsigned count) { return next<std::uint8_t>() % count; }

  std::size_t remaining() const { return size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// The input split at zero bytes into words for a command line, at most
// `most` of them, those for which skip holds left out (options that would
// name files the run must not touch).
template <typename Skip>
std::vector<std::string> commandWords(const std::uint8_t* data, std::size_t size, std::size_t most,
                                      const Skip& skip) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i <= size && words.size() < most; ++i) {
    if (i == size || data[i] == 0) {
      if (!skip(word)) words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  return words;
}

// Ends the run, which the fuzzer reports with the input, when a property
// that must hold for every input does not.
inline void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Bit-for-bit equality of two doubles: NaN equals the same NaN, -0 differs
// from 0.
inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace varnoke::fuzz
