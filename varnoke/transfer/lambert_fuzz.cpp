// Fuzz harness for the secant loop of solveLambert: it feeds the solver
// random geometries and times of flight and reports the largest step count
// seen together with the input that produced it. Inputs that reach the
// solver's cap of 1000000 steps land in the last bucket of the counts.
//
// Usage: lambert_fuzz [seed [count [first]]]
//   Input k (first <= k < first + count) depends only on seed and k, so any
//   reported input can be replayed alone. A watchdog ends the run with exit
//   status 3, printing the input in hand, if one call lasts over 5 seconds.
//   Run it under `timeout` as well, in case the watchdog itself never runs.

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "varnoke/astro/constants.h"
#include "varnoke/transfer/lambert.h"

namespace {

using varnoke::pi;
using varnoke::Vector3;

// splitmix64: a stream of well-mixed 64-bit values from any seed.
struct Random {
  std::uint64_t state;

  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double uniform(double low, double high) { return low + (high - low) * uniform(); }
  double logUniform(double lowExponent, double highExponent) {
    return std::pow(10.0, uniform(lowExponent, highExponent));
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

  Vector3 direction() {
    const double z = uniform(-1.0, 1.0);
    const double phi = uniform(0.0, 6.283185307179586);
    const double s = std::sqrt(1.0 - z * z);
    return {s * std::cos(phi), s * std::sin(phi), z};
  }
};

struct LambertInput {
  Vector3 r1, r2;
  double t, mu;
  int longWay;
  int geometry;
};

const char* const geometryNames[] = {
    "random direction",  "nearly same direction", "nearly opposite",
    "nearly same point", "exactly collinear",     "circle-like ring",
};
constexpr int geometryCount = 6;

Vector3 scaled(const Vector3& u, double k) { return {u.x * k, u.y * k, u.z * k}; }

// The end point at angle phi from u1, in the plane of u1 and a random
// direction perpendicular to it.
Vector3 endDirection(Random& random, const Vector3& u1, double phi) {
  Vector3 w = random.direction();
  const double along = w.x * u1.x + w.y * u1.y + w.z * u1.z;
  w = {w.x - along * u1.x, w.y - along * u1.y, w.z - along * u1.z};
  const double length = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
  w = scaled(w, 1.0 / length);
  const double c = std::cos(phi);
  const double s = std::sin(phi);
  return {c * u1.x + s * w.x, c * u1.y + s * w.y, c * u1.z + s * w.z};
}

LambertInput makeInput(std::uint64_t seed, std::uint64_t index) {
  Random random{seed * 0xD1B54A32D192ED03ull ^ index};
  random.next();

  LambertInput in;
  in.geometry = random.below(geometryCount);
  in.longWay = random.below(2) ? 1 : 0;
  in.mu = random.below(2) ? varnoke::sunMu : random.logUniform(-3.0, 15.0);
  const double R = varnoke::auKm * random.logUniform(-4.0, 3.0);
  const Vector3 u1 = random.direction();

  double rho = random.logUniform(-6.0, 6.0);
  double phi = random.uniform(0.0, pi);
  switch (in.geometry) {
    case 1:
      phi = random.logUniform(-15.0, -1.0);
      break;
    case 2:
      phi = pi - random.logUniform(-15.0, -1.0);
      break;
    case 3:
      rho = 1.0 + (random.below(2) ? 1.0 : -1.0) * random.logUniform(-15.0, -1.0);
      phi = random.logUniform(-15.0, -1.0);
      break;
    case 4:
      phi = random.below(2) ? 0.0 : pi;
      break;
    case 5:
      rho = 1.0 + random.uniform(-1e-3, 1e-3);
      break;
  }
  in.r1 = scaled(u1, R);
  in.r2 = scaled(endDirection(random, u1, phi), R * rho);

  const double timeUnit = std::sqrt(R * R * R / in.mu);
  in.t = timeUnit * random.logUniform(-6.0, 6.0);
  return in;
}

void printInput(const char* label, std::uint64_t index, const LambertInput& in, int iterations) {
  std::printf(
      "%s: index %llu (%s), iterations %d\n"
      "  r1 = {%.17g, %.17g, %.17g}\n  r2 = {%.17g, %.17g, %.17g}\n"
      "  t = %.17g, mu = %.17g, longWay = %d\n",
      label, static_cast<unsigned long long>(index), geometryNames[in.geometry], iterations,
      in.r1.x, in.r1.y, in.r1.z, in.r2.x, in.r2.y, in.r2.z, in.t, in.mu, in.longWay);
}

std::atomic<std::uint64_t> callsStarted{0};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  const std::uint64_t count = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000000;
  const std::uint64_t first = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 0;

  std::thread watchdog([seed, first] {
    std::uint64_t seen = 0;
    int stalledSeconds = 0;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const std::uint64_t now = callsStarted.load();
      stalledSeconds = now == seen ? stalledSeconds + 1 : 0;
      seen = now;
      if (stalledSeconds >= 5) {
        const std::uint64_t index = first + now - 1;
        printInput("stalled", index, makeInput(seed, index), -1);
        std::fflush(stdout);
        std::_Exit(3);
      }
    }
  });
  watchdog.detach();

  // Step counts by decade: 0, 1-9, 10-99, ..., 1e6 and more.
  long long decades[8] = {};
  int largest = -1, runnerUp = -1;
  std::uint64_t largestIndex = 0, runnerUpIndex = 0;
  for (std::uint64_t k = 0; k < count; ++k) {
    const std::uint64_t index = first + k;
    const LambertInput in = makeInput(seed, index);
    callsStarted.fetch_add(1);
    const int iterations =
        varnoke::solveLambert(in.r1, in.r2, in.t, in.mu, in.longWay).iterations;
    int decade = 0;
    for (int n = iterations; n > 0 && decade < 7; n /= 10) ++decade;
    ++decades[decade];
    if (iterations > largest) {
      if (largest >= 0) {
        runnerUp = largest;
        runnerUpIndex = largestIndex;
      }
      largest = iterations;
      largestIndex = index;
    } else if (iterations < largest && iterations > runnerUp) {
      runnerUp = iterations;
      runnerUpIndex = index;
    }
  }

  std::printf("seed %llu, inputs %llu from index %llu\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(count), static_cast<unsigned long long>(first));
  std::printf("steps 0: %lld", decades[0]);
  for (int d = 1; d < 8; ++d) std::printf(", >=1e%d: %lld", d - 1, decades[d]);
  std::printf("\n");
  printInput("largest", largestIndex, makeInput(seed, largestIndex), largest);
  if (runnerUp >= 0)
    printInput("largest below that", runnerUpIndex, makeInput(seed, runnerUpIndex), runnerUp);
  return 0;
}
