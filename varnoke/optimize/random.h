#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <random>

namespace varnoke {

// Random numbers that are the same on every platform for a given seed: a
// 64-bit Mersenne twister with the conversions written here, since the
// standard library's distributions differ between implementations. The
// whole state can be written and read back, so a run can be continued
// exactly where it stopped.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1);

  // Uniform variate: the generator's top 53 bits as a fraction.
  //
  // Returned (function value):
  //        a value in [0, 1)
  double uniform();

  // Standard normal variate, by the polar method (the second value of each
  // pair is kept for the next call).
  //
  // Returned (function value):
  //        a value with mean 0 and standard deviation 1
  double normal();

  // Uniform integer, by rejection so that every value is equally likely.
  //
  // Given:
  //   count   number of possible values, >= 1
  // Returned (function value):
  //           a value in [0, count)
  //
  // Out of domain: nothing is checked; count = 0 divides by zero.
  std::size_t below(std::size_t count);

  // Returned (function value):
  //        a fresh 64-bit value, for seeding another generator
  std::uint64_t next() { return engine_(); }

  // Writes the state as one line of text; read() restores exactly that
  // state or sets failbit on the stream.
  void write(std::ostream& out) const;
  void read(std::istream& in);

  // Numbers on that line: the generator's words and its position, the
  // spare's flag and value.
  static constexpr std::size_t stateFields = std::mt19937_64::state_size + 1 + 2;

 private:
  std::mt19937_64 engine_;
  bool hasSpare_ = false;
  double spare_ = 0.0;
};

}  // namespace varnoke
