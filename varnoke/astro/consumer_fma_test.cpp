// A user's program against the installed package, built by the package
// tests twice: with -O2 -mfma, where a compiler contracts a * b + c into a
// fused multiply-add wherever it sees one, and with -ffp-contract=off. It
// prints the bits of what the public helpers of astro return for inputs
// whose products round, so that a contracted sum would show in the last
// bits; both builds must print the same, the library's bits.

#include <varnoke/astro/kepler.h>
#include <varnoke/astro/vector.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

void print(const char* what, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::printf("%-22s %016llx\n", what, static_cast<unsigned long long>(bits));
}

}  // namespace

int main() {
  // 1 + 2^-27 and 1 - 2^-27: their products need more than 53 bits. Read
  // through volatile so that the compiler cannot fold the calls.
  volatile double seeds[2] = {1.0 + 0x1p-27, 1.0 - 0x1p-27};
  const double u = seeds[0];
  const double w = seeds[1];
  const varnoke::Vector3 a{u, -u, 0.1};
  const varnoke::Vector3 b{w, w, 0.3};
  const varnoke::Vector3 c = varnoke::cross(a, b);
  const varnoke::Vector3 unit = varnoke::unitVector(a);

  print("norm", varnoke::norm(a));
  print("dot", varnoke::dot(a, b));
  print("cross.x", c.x);
  print("cross.y", c.y);
  print("cross.z", c.z);
  print("unitVector.x", unit.x);
  print("unitVector.y", unit.y);
  print("invSinh", varnoke::invSinh(u));
  print("invCosh", varnoke::invCosh(3.0 * u));
  print("ellipticMeanAnomaly", varnoke::ellipticMeanAnomaly(0.7 * u, 0.3 * w));
  print("hyperbolicMeanAnomaly", varnoke::hyperbolicMeanAnomaly(0.7 * u, 1.3 * w));
  return 0;
}
