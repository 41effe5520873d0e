/*
 * Turns measured benchmark times and the recorded call counts into the tables printed after a run.
 * printSummary looks up the time of one mission evaluation, and the kernel and floor tables are
 * printed only if it exists; the batch table depends on the single-thread batch time instead. The
 * profile's counts are sums over its evaluations, so they are divided down to one evaluation
 * before a time per call multiplies them. Times are looked up by benchmark name and come back as
 * NaN when there is none, so the benchmarks must have run before this is called.
 */
#include <cmath>
#include <cstdio>

#include "bench/benchmarks.h"

namespace varnokeBench {

namespace {

const char* const rule =
    "----------------------------------------------------------------------------------------\n";

// The profile must hold at least one evaluation, as the total is divided by their number.
double perEvaluation(const BenchInputs& in, double total) {
  return total / static_cast<double>(in.profile.evaluations);
}

// Mean throughput cost of kernel k's own mathematical calls in one
// evaluation.
double kernelFloor(const BenchInputs& in, Kernel k) {
  double floor = 0.0;
  for (int f = 0; f < mathFunctionCount; ++f) {
    const double calls = in.profile.calls[k][f];
    // A function the kernel never calls is skipped rather than multiplied by zero: its time may be
    // NaN, and 0 * NaN would spoil the whole sum.
    if (calls > 0.0) {
      floor += perEvaluation(in, calls) *
               nanosecondsPerCall(mathBenchmarkName(static_cast<MathFunction>(f), false));
    }
  }
  return floor;
}

double functionCalls(const BenchInputs& in, int f) {
  double calls = 0.0;
  for (int k = 0; k < kernelCount; ++k) calls += in.profile.calls[k][f];
  return perEvaluation(in, calls);
}

void printKernels(const BenchInputs& in, double evaluation) {
  std::printf("\nKernel costs, mean over the calls recorded in %zu evaluations (ns)\n%s",
              in.profile.evaluations, rule);
  std::printf("%-34s %9s %10s %9s %11s %7s\n", "kernel", "per call", "calls/eval", "per eval",
              "math floor", "ratio");
  double kernels = 0.0;
  // Stops before legsKernel, which is not looked up as a benchmark; its cost is the remainder
  // worked out below. This relies on legsKernel coming after the other kernels in the enum.
  for (int k = 0; k < legsKernel; ++k) {
    const Kernel kernel = static_cast<Kernel>(k);
    const double perCall = nanosecondsPerCall(std::string("kernel/") + kernelName(kernel));
    const double calls = perEvaluation(in, in.profile.kernelCalls[k]);
    const double floor = kernelFloor(in, kernel);
    // For example, 200 ns per call at 3 calls per evaluation adds 600 ns.
    kernels += perCall * calls;
    std::printf("%-34s %9.1f %10.2f %9.1f %11.1f %7.2f\n", kernelName(kernel), perCall, calls,
                perCall * calls, floor, perCall * calls / floor);
  }
  // The remainder mixes separately timed benchmarks, so their errors all gather in it. An
  // evaluation of 5000 ns with kernels summing to 4200 ns leaves 800 ns for the legs.
  const double legsFloor = kernelFloor(in, legsKernel);
  std::printf("%-34s %9s %10s %9.1f %11.1f %7.2f\n", "legs (evaluation minus the above)", "", "",
              evaluation - kernels, legsFloor, (evaluation - kernels) / legsFloor);

  // These times are already contained in the kernels' own, so they are shown but not added to the
  // sum, which would count them twice.
  const struct {
    const char* name;
    const std::vector<KeplerCall>* calls;
  } kepler[] = {{"eccentricFromMean/elliptic", &in.ellipticKepler},
                {"eccentricFromMean/hyperbolic", &in.hyperbolicKepler}};
  for (const auto& k : kepler) {
    std::printf("%-34s %9.1f %10.2f   (inside the kernels above)\n", k.name,
                nanosecondsPerCall(std::string("kernel/") + k.name),
                perEvaluation(in, static_cast<double>(k.calls->size())));
  }
  std::printf("%-34s %9.1f %10s   (not called by the mission)\n", "timeToRadius",
              nanosecondsPerCall("kernel/timeToRadius"), "0");
  std::printf("%-34s %9.1f\n", "evaluateTrajectory, record reused", evaluation);
  std::printf("%-34s %9.1f\n", "missionObjective, record per call",
              nanosecondsPerCall("mission/missionObjective"));
}

// Prints the math-call table and the floor.
void printFloor(const BenchInputs& in, double evaluation) {
  std::printf("\nStandard mathematical calls per evaluation and their cost\n%s", rule);
  std::printf("%-8s", "function");
  // The precision in %8.8s cuts longer kernel names to eight characters, so that they fit their
  // columns.
  for (int k = 0; k < kernelCount; ++k) std::printf(" %8.8s", kernelName(static_cast<Kernel>(k)));
  std::printf(" %8s %9s %9s %9s\n", "all", "ns/call", "latency", "floor ns");
  double floor = 0.0;
  double latencyFloor = 0.0;
  for (int f = 0; f < mathFunctionCount; ++f) {
    const MathFunction function = static_cast<MathFunction>(f);
    const double calls = functionCalls(in, f);
    const double cost = nanosecondsPerCall(mathBenchmarkName(function, false));
    const double latency = nanosecondsPerCall(mathBenchmarkName(function, true));
    // Same guard as in kernelFloor: an uncalled function adds zero even when its time is NaN.
    const double share = calls > 0.0 ? calls * cost : 0.0;
    floor += share;
    latencyFloor += calls > 0.0 ? calls * latency : 0.0;
    std::printf("%-8s", mathFunctionName(function));
    for (int k = 0; k < kernelCount; ++k) {
      std::printf(" %8.2f", perEvaluation(in, in.profile.calls[k][f]));
    }
    std::printf(" %8.2f %9.2f %9.2f %9.1f\n", calls, cost, latency, share);
  }
  double total = 0.0;
  for (int f = 0; f < mathFunctionCount; ++f) total += functionCalls(in, f);
  std::printf("%s%-8s %*s %8.2f %19s %9.1f\n", rule, "all", 9 * kernelCount, "", total, "", floor);
  // A sincos call stands for one sin and one cos, so it is added to both: 10 sin, 4 cos and 6
  // sincos calls print as 16 and 10.
  std::printf(
      "sincos is one call that the compiler makes for a sin and a cos of one argument; as the\n"
      "source writes them, sin %.2f and cos %.2f calls per evaluation. sqrt counts the source's\n"
      "square roots, which the real build computes with an instruction.\n",
      functionCalls(in, sinCall) + functionCalls(in, sincosCall),
      functionCalls(in, cosCall) + functionCalls(in, sincosCall));
  std::printf("\nfloor (throughput costs)   %9.1f ns\n", floor);
  std::printf("floor (latency costs)      %9.1f ns\n", latencyFloor);
  std::printf("evaluation                 %9.1f ns\n", evaluation);
  std::printf("ratio evaluation / floor   %9.3f   (target 1.3; %.3f against the latency floor)\n",
              evaluation / floor, evaluation / latencyFloor);
}

void printBatch() {
  std::printf("\nBatch throughput of missionObjectives\n%s", rule);
  // busy: the share of the threads' wall time that they spent computing;
  // the rest went to starting, joining, waiting for the last block, or to
  // other programs on the machine.
  std::printf("%7s %12s %14s %9s %11s %16s %6s\n", "threads", "ns per eval", "evals per s",
              "speed-up", "speed-up/T", "CPU ns per eval", "busy");
  const double one = nanosecondsPerCall(batchBenchmarkName(1));
  for (unsigned threads : batchThreadCounts()) {
    const double ns = nanosecondsPerCall(batchBenchmarkName(threads));
    // A thread count that was not measured loses only its own row.
    if (std::isnan(ns)) continue;
    const double processor = processorNanosecondsPerCall(batchBenchmarkName(threads));
    // With 8000 ns on one thread and 2500 ns on four, the speed-up is 3.2 and 0.8 per thread; 9000
    // ns of CPU time per evaluation then gives busy = 9000 / (2500 * 4) = 0.9.
    std::printf("%7u %12.1f %14.0f %9.2f %11.3f %16.1f %6.3f\n", threads, ns, 1e9 / ns, one / ns,
                one / ns / threads, processor, processor / (ns * threads));
  }
}

}  // namespace

void printSummary(const BenchInputs& in) {
  // Each part needs its reference benchmark; a filtered run may skip it.
  const double evaluation = nanosecondsPerCall(missionEvaluationName);
  if (std::isnan(evaluation)) {
    std::printf("\nNo kernel summary or floor: %s did not run.\n", missionEvaluationName);
  } else {
    printKernels(in, evaluation);
    printFloor(in, evaluation);
  }
  // Speed-ups are relative to the single-thread time, so without it the whole batch table is left
  // out.
  if (!std::isnan(nanosecondsPerCall(batchBenchmarkName(1)))) printBatch();
}

}  // namespace varnokeBench
