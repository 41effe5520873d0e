#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/inputs.h"

namespace varnokeBench {

// Registers a benchmark whose every iteration makes callsPerIteration
// calls of what it measures; the summary reports the time per call.
// Times are wall-clock times.
benchmark::internal::Benchmark* registerTimed(const std::string& name, double callsPerIteration,
                                              std::function<void(benchmark::State&)> body);

// Nanoseconds per call of a benchmark that has run (the fastest of its
// repetitions, which are also summarised by a "min" statistic), or NaN
// when it did not run.
double nanosecondsPerCall(const std::string& name);

// The same for its processor time: that of the whole process for the
// benchmarks that measure it (the batch), of the running thread otherwise.
double processorNanosecondsPerCall(const std::string& name);

// Receives the results for nanosecondsPerCall while the console shows them.
class CapturingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only for a terminal.
  CapturingReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
};

constexpr const char* missionEvaluationName = "mission/evaluateTrajectory";

std::string mathBenchmarkName(MathFunction f, bool latency);
std::string batchBenchmarkName(unsigned threads);

void registerKernelBenchmarks(const BenchInputs& inputs);
void registerMathBenchmarks(const BenchInputs& inputs);
// Thread counts 1, 2, 4, ... below the core count, and the core count.
std::vector<unsigned> batchThreadCounts();
void registerBatchBenchmarks(const BenchInputs& inputs, std::size_t batchSize);
// optimizer/threads:T, evaluations per second of the optimiser's steps.
void registerOptimizerBenchmarks();

// The kernel costs, the math-call counts and costs, the floor, the ratio
// and the batch scaling, from the benchmarks that ran.
void printSummary(const BenchInputs& inputs);

}  // namespace varnokeBench
