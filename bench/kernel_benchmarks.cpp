/*
 * Times the library's kernels one by one and the mission objective as a whole, on inputs prepared
 * beforehand. Registering only stores closures; their loops run later, when the benchmark library
 * is started. The closures refer to the vectors inside BenchInputs instead of copying them, so
 * that object must stay alive and unchanged until the run is over. Each loop cycles through its
 * inputs in order, so the timings reflect the mix of arguments found in real evaluations.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/benchmarks.h"
#include "varnoke/astro/kepler.h"
#include "varnoke/ephemeris/custom_body.h"
#include "varnoke/ephemeris/planets.h"
#include "varnoke/mission/mission.h"
#include "varnoke/trajectory/evaluator.h"
#include "varnoke/transfer/lambert.h"
#include "varnoke/transfer/propagate.h"
#include "varnoke/transfer/time_to_radius.h"

namespace varnokeBench {

namespace {

varnoke::Vector3 vector3(const Vec& v) { return {v.x, v.y, v.z}; }

// Marks each component as used, since otherwise the compiler could drop work whose result nobody
// reads.
void escape(const varnoke::Vector3& v) {
  benchmark::DoNotOptimize(v.x);
  benchmark::DoNotOptimize(v.y);
  benchmark::DoNotOptimize(v.z);
}

// Registers a benchmark that makes one call per iteration, cycling
// through the recorded calls in their order.
template <typename Call, typename Body>
void registerCycling(const std::string& name, const std::vector<Call>& calls, Body body) {
  // With no calls there is nothing to time, and the loop below would read calls[0] of an empty
  // vector. The benchmark is then absent from the results.
  if (calls.empty()) return;
  registerTimed(name, 1, [&calls, body](benchmark::State& state) {
    std::size_t k = 0;
    for (auto _ : state) {
      body(calls[k]);
      // Wraps by comparison, which spares the timed loop an integer division: with 3 calls, k runs
      // 0, 1, 2, 0.
      if (++k == calls.size()) k = 0;
    }
  });
}

}  // namespace

void registerKernelBenchmarks(const BenchInputs& in) {
  const EvaluationProfile& profile = in.profile;

  // The same function is timed separately on elliptic and hyperbolic arguments, so that the cost
  // of each kind shows.
  registerCycling("kernel/eccentricFromMean/elliptic", in.ellipticKepler, [](const KeplerCall& c) {
    benchmark::DoNotOptimize(varnoke::eccentricFromMean(c.M, c.e));
  });
  registerCycling(
      "kernel/eccentricFromMean/hyperbolic", in.hyperbolicKepler,
      [](const KeplerCall& c) { benchmark::DoNotOptimize(varnoke::eccentricFromMean(c.M, c.e)); });
  registerCycling("kernel/planetEphemeris", profile.planetCalls, [](const PlanetCall& c) {
    const varnoke::StateVector state = varnoke::planetEphemeris(c.mjd2000, c.code);
    escape(state.position);
    escape(state.velocity);
  });
  registerCycling("kernel/customBodyEphemeris", profile.customBodyCalls,
                  [](const CustomBodyCall& c) {
                    const varnoke::StateVector state =
                        varnoke::customBodyEphemeris(c.mjd2000, c.epochMjd, c.elements);
                    escape(state.position);
                    escape(state.velocity);
                  });
  registerCycling("kernel/propagateTwoBody", profile.propagateCalls, [](const PropagateCall& c) {
    const varnoke::StateVector state =
        varnoke::propagateTwoBody(vector3(c.r0), vector3(c.v0), c.t, c.mu);
    escape(state.position);
    escape(state.velocity);
  });
  registerCycling("kernel/solveLambert", profile.lambertCalls, [](const LambertCall& c) {
    const varnoke::LambertArc arc =
        varnoke::solveLambert(vector3(c.r1), vector3(c.r2), c.t, c.mu, c.longWay);
    escape(arc.v1);
    escape(arc.v2);
  });
  registerCycling("kernel/timeToRadius", in.timeToRadiusCalls, [](const TimeToRadiusCall& c) {
    benchmark::DoNotOptimize(varnoke::timeToRadius(vector3(c.r), vector3(c.v), c.distance).time);
  });

  // The closures copy this pointer, not the data, so in.columns must not be resized before the
  // benchmarks run. There is no check for an empty set as in registerCycling: count must be at
  // least 1.
  const double* columns = in.columns.data();
  const std::size_t count = in.candidates;
  registerTimed(missionEvaluationName, 1, [columns, count](benchmark::State& state) {
    // Built once before the timed loop and reused, so its set-up is not part of the time per
    // evaluation.
    varnoke::TrajectoryEvaluator evaluator(varnoke::missionProblem());
    std::size_t j = 0;
    for (auto _ : state) {
      const double* column = columns + j * varnoke::missionVectorSize;
      benchmark::DoNotOptimize(evaluator.objective({column, varnoke::missionVectorSize}));
      if (++j == count) j = 0;
    }
  });
  registerTimed("mission/missionObjective", 1, [columns, count](benchmark::State& state) {
    // missionObjective takes a DecisionVector, so all columns are converted before timing starts;
    // allocating and copying them is not measured.
    std::vector<varnoke::DecisionVector> xs;
    for (std::size_t j = 0; j < count; ++j) {
      const double* column = columns + j * varnoke::missionVectorSize;
      xs.push_back({{column, column + varnoke::missionVectorSize}});
    }
    std::size_t j = 0;
    for (auto _ : state) {
      benchmark::DoNotOptimize(varnoke::missionObjective(xs[j]));
      if (++j == count) j = 0;
    }
  });
}

}  // namespace varnokeBench
