/*
 * Remembers the fastest time of each benchmark and converts it to nanoseconds per call.
 * registerTimed stores how many calls an iteration makes, CapturingReporter fills in times as
 * results arrive, and the lookups divide one by the other. Lookups are therefore useful only after
 * the run and need the exact registered name.
 */
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "bench/benchmarks.h"

namespace varnokeBench {

namespace {

std::map<std::string, double>& callsPerIteration() {
  static std::map<std::string, double> calls;
  return calls;
}

struct Fastest {
  double real;
  double processor;
};

std::map<std::string, Fastest>& fastestNanoseconds() {
  static std::map<std::string, Fastest> fastest;
  return fastest;
}

double perCall(const std::string& name, double Fastest::*time) {
  const auto found = fastestNanoseconds().find(name);
  // NaN marks a benchmark without a result; callers test for it with isnan.
  if (found == fastestNanoseconds().end()) return std::numeric_limits<double>::quiet_NaN();
  return found->second.*time / callsPerIteration()[name];
}

double minimum(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

}  // namespace

benchmark::internal::Benchmark* registerTimed(const std::string& name, double calls,
                                              std::function<void(benchmark::State&)> body) {
  callsPerIteration()[name] = calls;
  return benchmark::RegisterBenchmark(name.c_str(), body)
      ->UseRealTime()
      ->ComputeStatistics("min", minimum);
}

double nanosecondsPerCall(const std::string& name) { return perCall(name, &Fastest::real); }

double processorNanosecondsPerCall(const std::string& name) {
  return perCall(name, &Fastest::processor);
}

CapturingReporter::CapturingReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void CapturingReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // When only aggregates are reported, the "min" statistic stands in for the single repetitions.
    // Means and medians are passed over.
    const bool fastest = run.run_type == Run::RT_Iteration || run.aggregate_name == "min";
    if (!fastest || run.error_occurred) continue;
    // The multiplier is units per second: 1e3 for milliseconds, so the factor becomes 1e6.
    const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    const Fastest time{run.GetAdjustedRealTime() * toNs, run.GetAdjustedCPUTime() * toNs};
    // Excludes suffixes such as /real_time, so it equals the name given to registerTimed.
    const std::string& name = run.run_name.function_name;
    auto found = fastestNanoseconds().find(name);
    if (found == fastestNanoseconds().end()) {
      fastestNanoseconds()[name] = time;
    } else {
      // The two minima are independent and may come from different repetitions.
      found->second.real = std::fmin(found->second.real, time.real);
      found->second.processor = std::fmin(found->second.processor, time.processor);
    }
  }
}

}  // namespace varnokeBench
