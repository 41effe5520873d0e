// The benchmark suite: kernels, mathematical functions, the mission
// objective and batch scaling, on candidates drawn from the standard
// search box, followed by a summary of the floor and the ratio to it.
//
// Takes Google Benchmark's flags (--benchmark_filter=..., and so on); the
// summary uses what ran.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/benchmarks.h"

namespace {

constexpr std::size_t candidateCount = 1024;
constexpr std::size_t batchSize = 16384;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  varnokeBench::BenchInputs inputs;
  if (!varnokeBench::prepareInputs(candidateCount, inputs)) return 1;
  varnokeBench::registerKernelBenchmarks(inputs);
  varnokeBench::registerMathBenchmarks(inputs);
  varnokeBench::registerBatchBenchmarks(inputs, batchSize);
  varnokeBench::registerOptimizerBenchmarks();

  varnokeBench::CapturingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  varnokeBench::printSummary(inputs);
  std::fflush(stdout);
  return 0;
}
