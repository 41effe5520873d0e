/*
 * Draws the benchmark candidates, records what evaluating them calls, and turns the recordings
 * into inputs for the single kernels and mathematical functions. The order matters: the recorded
 * objectives are compared with the library's before anything is derived from the profile. A
 * mismatch therefore leaves the derived lists unfilled.
 */
#include "bench/inputs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "varnoke/astro/constants.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"

namespace varnokeBench {

namespace {

constexpr std::uint64_t candidateSeed = 20260101;

// Comparing patterns lets a NaN match an identical NaN and tells +0 from -0, neither of which ==
// does.
std::uint64_t bits(double value) {
  std::uint64_t pattern;
  std::memcpy(&pattern, &value, sizeof pattern);
  return pattern;
}

// Picks index k * size / most, rounded down: 10 entries sampled to 4 give indices 0, 2, 5 and 7.
template <typename T>
std::vector<T> evenSample(const std::vector<T>& all, std::size_t most) {
  if (all.size() <= most) return all;
  std::vector<T> sample(most);
  for (std::size_t k = 0; k < most; ++k) sample[k] = all[k * all.size() / most];
  return sample;
}

// The arrival states of the Lambert arcs, scaled as the time-to-distance
// objective scales them, with a distance halfway out to the apocentre (or
// twice the distance on a hyperbola), so that the search runs in full.
std::vector<TimeToRadiusCall> timeToRadiusCalls(const std::vector<LambertCall>& arcs) {
  // In these units the sun's gravitational parameter is 1, which is why it does not appear in the
  // energy and p below.
  const double speedUnit = std::sqrt(varnoke::sunMuOverAu);
  std::vector<TimeToRadiusCall> calls;
  for (const LambertCall& arc : arcs) {
    const Vec r{arc.r2.x / varnoke::auKm, arc.r2.y / varnoke::auKm, arc.r2.z / varnoke::auKm};
    const Vec v{arc.arrivalVelocity.x / speedUnit, arc.arrivalVelocity.y / speedUnit,
                arc.arrivalVelocity.z / speedUnit};
    const double radius = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    const double energy = (v.x * v.x + v.y * v.y + v.z * v.z) / 2.0 - 1.0 / radius;
    const Vec h{r.y * v.z - r.z * v.y, r.z * v.x - r.x * v.z, r.x * v.y - r.y * v.x};
    const double p = h.x * h.x + h.y * h.y + h.z * h.z;
    double distance = 2.0 * radius;
    if (energy < 0.0) {
      const double a = -1.0 / (2.0 * energy);
      // 1 - p / a is the squared eccentricity, held at 0 because rounding can make it negative
      // near a circle. Radius 1 with a transverse speed squared of 1.5 gives energy -0.25, a = 2,
      // p = 1.5, eccentricity 0.5, apocentre 3 and distance 2.
      const double apocentre = a * (1.0 + std::sqrt(std::fmax(0.0, 1.0 - p / a)));
      // Skips an arc that ends at its apocentre, as no larger distance is left to reach; the
      // negated test drops a NaN too.
      if (!(apocentre > radius)) continue;
      distance = (radius + apocentre) / 2.0;
    }
    if (std::isfinite(distance)) calls.push_back({r, v, distance});
  }
  return calls;
}

}  // namespace

// Expects a fresh inputs, since the profile and the two Kepler lists are appended to.
bool prepareInputs(std::size_t candidates, BenchInputs& inputs) {
  inputs.candidates = candidates;
  varnoke::drawBoxCandidates(candidates, candidateSeed, inputs.columns);
  profileMissionEvaluations(inputs.columns.data(), candidates, inputs.profile);

  for (std::size_t j = 0; j < candidates; ++j) {
    const double* column = inputs.columns.data() + j * varnoke::missionVectorSize;
    if (bits(varnoke::missionObjective({column, varnoke::missionVectorSize})) !=
        bits(inputs.profile.objectives[j])) {
      std::fprintf(stderr, "counting copy differs from the library at candidate %zu\n", j);
      return false;
    }
  }

  // An eccentricity of exactly 1 goes to the hyperbolic list.
  for (const KeplerCall& call : inputs.profile.keplerCalls) {
    (call.e < 1.0 ? inputs.ellipticKepler : inputs.hyperbolicKepler).push_back(call);
  }
  inputs.timeToRadiusCalls = timeToRadiusCalls(inputs.profile.lambertCalls);
  for (int f = 0; f < mathFunctionCount; ++f) {
    inputs.mathArguments[f] = evenSample(inputs.profile.arguments[f], mathSampleSize);
  }
  // As long as the recorded fmod dividends, so evenSample picks the same indices and the pairs
  // stay matched.
  inputs.fmodDivisors = evenSample(inputs.profile.fmodDivisors, mathSampleSize);
  return true;
}

}  // namespace varnokeBench
