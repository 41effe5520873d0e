#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/benchmarks.h"

namespace varnokeBench {

namespace {

// f(k, x) calls the function on x, the k-th recorded argument.
//
// Every call of a throughput loop takes an argument that no earlier result
// feeds, so the processor overlaps the calls as far as it can: the cost no
// caller can beat. A latency loop makes each argument depend, through
// integer operations that leave it unchanged, on the previous result, so
// that each call starts when the one before ends, as in an iteration.
template <typename F>
void throughputLoop(benchmark::State& state, const std::vector<double>& args, F f) {
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t k = 0; k < args.size(); ++k) sum += f(k, args[k]);
    benchmark::DoNotOptimize(sum);
  }
}

template <typename F>
void latencyLoop(benchmark::State& state, const std::vector<double>& args, F f) {
  // All bits zero, but the compiler cannot know it and so keeps the AND
  // that ties each argument to the previous result.
  std::uint64_t mask = 0;
  asm volatile("" : "+r"(mask));
  for (auto _ : state) {
    double previous = 0.0;
    for (std::size_t k = 0; k < args.size(); ++k) {
      std::uint64_t pattern, tie;
      std::memcpy(&pattern, &args[k], sizeof pattern);
      std::memcpy(&tie, &previous, sizeof tie);
      pattern ^= tie & mask;
      double x;
      std::memcpy(&x, &pattern, sizeof x);
      previous = f(k, x);
    }
    benchmark::DoNotOptimize(previous);
  }
}

template <typename F>
void registerFunction(MathFunction f, const std::vector<double>& args, F function) {
  if (args.empty()) return;
  const double calls = static_cast<double>(args.size());
  registerTimed(mathBenchmarkName(f, false), calls, [&args, function](benchmark::State& state) {
    throughputLoop(state, args, function);
  });
  registerTimed(mathBenchmarkName(f, true), calls,
                [&args, function](benchmark::State& state) { latencyLoop(state, args, function); });
}

}  // namespace

std::string mathBenchmarkName(MathFunction f, bool latency) {
  return std::string("math/") + mathFunctionName(f) + (latency ? "/latency" : "/throughput");
}

void registerMathBenchmarks(const BenchInputs& in) {
  const auto& a = in.mathArguments;
  registerFunction(sqrtCall, a[sqrtCall], [](std::size_t, double x) { return std::sqrt(x); });
  registerFunction(sinCall, a[sinCall], [](std::size_t, double x) { return std::sin(x); });
  registerFunction(cosCall, a[cosCall], [](std::size_t, double x) { return std::cos(x); });
  registerFunction(sincosCall, a[sincosCall], [](std::size_t, double x) {
    double s, c;
    ::sincos(x, &s, &c);
    return s + c;
  });
  registerFunction(tanCall, a[tanCall], [](std::size_t, double x) { return std::tan(x); });
  registerFunction(asinCall, a[asinCall], [](std::size_t, double x) { return std::asin(x); });
  registerFunction(acosCall, a[acosCall], [](std::size_t, double x) { return std::acos(x); });
  registerFunction(atanCall, a[atanCall], [](std::size_t, double x) { return std::atan(x); });
  registerFunction(sinhCall, a[sinhCall], [](std::size_t, double x) { return std::sinh(x); });
  registerFunction(expCall, a[expCall], [](std::size_t, double x) { return std::exp(x); });
  registerFunction(logCall, a[logCall], [](std::size_t, double x) { return std::log(x); });
  const std::vector<double>& divisors = in.fmodDivisors;
  registerFunction(fmodCall, a[fmodCall],
                   [&divisors](std::size_t k, double x) { return std::fmod(x, divisors[k]); });
}

}  // namespace varnokeBench
