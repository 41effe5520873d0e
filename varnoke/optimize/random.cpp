#include "varnoke/optimize/random.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "varnoke/optimize/detail/state_text.h"

namespace varnoke {

Random::Random(std::uint64_t seed) : engine_(seed) {}

// The 53 bits left by the shift fit a double exactly, so the largest result is 1 - 2^-53 and 1
// itself never occurs.
double Random::uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

// A point of the unit disc, uniform, but for its centre.
void Random::polarPoint(double& u, double& v, double& s) {
  for (;;) {
    u = 2.0 * uniform() - 1.0;
    v = 2.0 * uniform() - 1.0;
    s = u * u + v * v;
    if (s > 0.0 && s < 1.0) return;
  }
}

double Random::polarScale(double s) { return std::sqrt(-2.0 * std::log(s) / s); }

double Random::normal() {
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  double u = 0.0;
  double v = 0.0;
  double s = 0.0;
  polarPoint(u, v, s);
  const double scale = polarScale(s);
  spare_ = v * scale;
  hasSpare_ = true;
  return u * scale;
}

// As normal() does, the last point's second number stays as the spare
// (written with the state even once taken), whether or not it is taken.
void Random::drawNormals(std::size_t count, double* coordinates, double* squares) {
  std::size_t j = 0;
  if (count > 0 && hasSpare_) {
    hasSpare_ = false;
    coordinates[0] = spare_;
    squares[0] = 0.0;
    j = 1;
  }
  double v = 0.0;
  double s = 0.0;
  while (j < count) {
    double u = 0.0;
    polarPoint(u, v, s);
    coordinates[j] = u;
    squares[j] = s;
    if (++j == count) {
      hasSpare_ = true;
      break;
    }
    coordinates[j] = v;
    squares[j] = s;
    ++j;
  }
  if (s != 0.0) spare_ = v * polarScale(s);
}

// The two numbers of a point come one after the other: its scale is worked
// out once for both (the same square gives the same scale, so a repeated
// square is no harm).
void Random::normalsOf(std::size_t count, const double* coordinates, const double* squares,
                       double* normals) {
  double square = 0.0;
  double scale = 0.0;
  for (std::size_t j = 0; j < count; ++j) {
    if (squares[j] == 0.0) {
      normals[j] = coordinates[j];
      continue;
    }
    if (squares[j] != square) {
      square = squares[j];
      scale = polarScale(square);
    }
    normals[j] = coordinates[j] * scale;
  }
}

std::size_t Random::below(std::size_t count) {
  // Rejection keeps every value equally likely.
  const std::uint64_t range = count;
  // For a count of 10 the remainder is 5, so limit is a multiple of 10.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  for (;;) {
    const std::uint64_t value = engine_();
    if (value < limit) return static_cast<std::size_t>(value % range);
  }
}

void Random::write(std::ostream& out) const {
  out << engine_ << ' ' << (hasSpare_ ? 1 : 0) << ' ';
  writeDouble(out, spare_);
  out << '\n';
}

void Random::read(std::istream& in) {
  int spare = 0;
  in >> engine_ >> spare;
  spare_ = readDouble(in);
  if (spare != 0 && spare != 1) in.setstate(std::ios::failbit);
  hasSpare_ = spare == 1;
}

}  // namespace varnoke
