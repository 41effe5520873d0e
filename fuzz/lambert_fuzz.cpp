// The Lambert solver on any geometry: end points in random directions,
// nearly the same or nearly opposite directions, nearly the same point,
// exactly collinear, or on a ring of almost equal radii, over distances
// from 1e-4 to 1e3 AU and times of flight from 1e-6 to 1e6 time units,
// all drawn from a seed; or any six coordinates, time and mu, every bit
// pattern included. Each call ends (the secant loop stops at 1000000
// steps, skipping cycles), says why consistently with its step count, and
// gives the same bits when repeated; an arc without time is all NaN. Any
// sanitizer report is a finding; an input slower than scripts/fuzz's
// timeout is one too.
//
// Input: a byte choosing the geometry (six drawn ones, then raw doubles),
// a byte whose low bit is the long way, then for a drawn geometry a 64-bit
// seed, for raw doubles r1, r2, t and mu (missing bytes read as zero).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/silent_lambert.h"
#include "varnoke/astro/constants.h"
#include "varnoke/transfer/lambert.h"

namespace {

using varnoke::LambertArc;
using varnoke::LambertStop;
using varnoke::pi;
using varnoke::Vector3;
using varnoke::fuzz::check;
using varnoke::fuzz::FuzzInput;
using varnoke::fuzz::sameBits;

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
  bool coin() { return next() & 1u; }

  Vector3 direction() {
    const double z = uniform(-1.0, 1.0);
    const double phi = uniform(0.0, 2.0 * pi);
    const double s = std::sqrt(1.0 - z * z);
    return {s * std::cos(phi), s * std::sin(phi), z};
  }
};

struct LambertInput {
  Vector3 r1, r2;
  double t, mu;
};

enum Geometry {
  randomDirections,
  nearlySameDirection,
  nearlyOpposite,
  nearlySamePoint,
  exactlyCollinear,
  ring,
  rawDoubles,
  geometryCount
};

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

LambertInput drawnInput(Geometry geometry, std::uint64_t seed) {
  Random random{seed};
  LambertInput in;
  in.mu = random.coin() ? varnoke::sunMu : random.logUniform(-3.0, 15.0);
  const double R = varnoke::auKm * random.logUniform(-4.0, 3.0);
  const Vector3 u1 = random.direction();

  double rho = random.logUniform(-6.0, 6.0);
  double phi = random.uniform(0.0, pi);
  switch (geometry) {
    case nearlySameDirection:
      phi = random.logUniform(-15.0, -1.0);
      break;
    case nearlyOpposite:
      phi = pi - random.logUniform(-15.0, -1.0);
      break;
    case nearlySamePoint:
      rho = 1.0 + (random.coin() ? 1.0 : -1.0) * random.logUniform(-15.0, -1.0);
      phi = random.logUniform(-15.0, -1.0);
      break;
    case exactlyCollinear:
      phi = random.coin() ? 0.0 : pi;
      break;
    case ring:
      rho = 1.0 + random.uniform(-1e-3, 1e-3);
      break;
    default:
      break;
  }
  in.r1 = scaled(u1, R);
  in.r2 = scaled(endDirection(random, u1, phi), R * rho);
  in.t = std::sqrt(R * R * R / in.mu) * random.logUniform(-6.0, 6.0);
  return in;
}

LambertInput rawInput(FuzzInput& input) {
  LambertInput in;
  for (double* value :
       {&in.r1.x, &in.r1.y, &in.r1.z, &in.r2.x, &in.r2.y, &in.r2.z, &in.t, &in.mu}) {
    *value = input.next<double>();
  }
  return in;
}

bool allNaN(const Vector3& v) { return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z); }

bool sameArcs(const LambertArc& a, const LambertArc& b) {
  return sameBits(a.v1.x, b.v1.x) && sameBits(a.v1.y, b.v1.y) && sameBits(a.v1.z, b.v1.z) &&
         sameBits(a.v2.x, b.v2.x) && sameBits(a.v2.y, b.v2.y) && sameBits(a.v2.z, b.v2.z) &&
         sameBits(a.a, b.a) && sameBits(a.p, b.p) && sameBits(a.theta, b.theta) &&
         a.iterations == b.iterations && a.stop == b.stop;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varnoke::fuzz::silenceLambertReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const Geometry geometry = static_cast<Geometry>(input.below(geometryCount));
  const bool longWay = input.next<std::uint8_t>() & 1u;
  const LambertInput in =
      geometry == rawDoubles ? rawInput(input) : drawnInput(geometry, input.next<std::uint64_t>());

  const LambertArc arc = varnoke::solveLambert(in.r1, in.r2, in.t, in.mu, longWay);
  check(sameArcs(arc, varnoke::solveLambert(in.r1, in.r2, in.t, in.mu, longWay)),
        "a second solve gives another arc");

  if (in.t <= 0.0) {
    check(arc.stop == LambertStop::nonPositiveTime && arc.iterations == 0 && allNaN(arc.v1) &&
              allNaN(arc.v2) && std::isnan(arc.a) && std::isnan(arc.p) && std::isnan(arc.theta),
          "an arc without time is not all NaN");
    return 0;
  }
  check(arc.stop != LambertStop::nonPositiveTime, "an arc with time was not solved");
  check(arc.iterations >= 0 && arc.iterations <= 1000000, "a step count beyond the cap");
  check(arc.stop != LambertStop::stepCap || arc.iterations == 1000000,
        "stopped at the cap before reaching it");
  check(arc.iterations > 0 || arc.stop == LambertStop::equalResiduals,
        "stopped before the first step without equal residuals");
  check(std::isnan(arc.theta) || (arc.theta >= 0.0 && arc.theta <= 2.0 * pi),
        "a transfer angle outside [0, 2 pi]");
  return 0;
}
