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

  // The numbers that count calls of normal() would give, in two halves,
  // for callers that draw many in order and transform them elsewhere (on
  // other threads, which the logarithms and roots, most of the cost, may
  // share): drawNormals takes the points that the polar method accepts and
  // leaves the generator as those calls would; normalsOf then makes the
  // numbers of any stretch of them, each the double that normal() returns.
  //
  // Given:
  //   count         numbers to draw
  // Returned (arguments):
  //   coordinates   count values: the coordinate of each number's point
  //   squares       count values: the squared radius of its point; 0 for a
  //                 number that is whole already (a spare of earlier calls)
  void drawNormals(std::size_t count, double* coordinates, double* squares);
  // Given count of these coordinates and squares, returns the numbers in
  // normals, which may be coordinates itself.
  static void normalsOf(std::size_t count, const double* coordinates, const double* squares,
                        double* normals);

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
  void polarPoint(double& u, double& v, double& s);
  static double polarScale(double s);

  std::mt19937_64 engine_;
  bool hasSpare_ = false;
  double spare_ = 0.0;
};

}  // namespace varnoke
