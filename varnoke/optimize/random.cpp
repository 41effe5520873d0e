#include "varnoke/optimize/random.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "varnoke/optimize/detail/state_text.h"

namespace varnoke {

Random::Random(std::uint64_t seed) : engine_(seed) {}

double Random::uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

double Random::normal() {
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  for (;;) {
    const double u = 2.0 * uniform() - 1.0;
    const double v = 2.0 * uniform() - 1.0;
    const double s = u * u + v * v;
    if (s > 0.0 && s < 1.0) {
      const double scale = std::sqrt(-2.0 * std::log(s) / s);
      spare_ = v * scale;
      hasSpare_ = true;
      return u * scale;
    }
  }
}

std::size_t Random::below(std::size_t count) {
  // Rejection keeps every value equally likely.
  const std::uint64_t range = count;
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
