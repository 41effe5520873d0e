#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchmarks.h"
#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"

namespace varnokeBench {

std::string batchBenchmarkName(unsigned threads) {
  return "batch/threads:" + std::to_string(threads);
}

std::vector<unsigned> batchThreadCounts() {
  const unsigned cores = varnoke::defaultBatchThreads();
  std::vector<unsigned> counts;
  for (unsigned t = 1; t < cores; t *= 2) counts.push_back(t);
  counts.push_back(cores);
  return counts;
}

void registerBatchBenchmarks(const BenchInputs& in, std::size_t batchSize) {
  // The candidates repeated up to the batch size: every thread count
  // evaluates the same columns, so only the sharing differs.
  const std::size_t stride = varnoke::missionVectorSize;
  auto columns = std::make_shared<std::vector<double>>(batchSize * stride);
  for (std::size_t j = 0; j < batchSize; ++j) {
    const double* source = in.columns.data() + (j % in.candidates) * stride;
    std::copy(source, source + stride, columns->data() + j * stride);
  }
  for (unsigned threads : batchThreadCounts()) {
    registerTimed(
        batchBenchmarkName(threads), static_cast<double>(batchSize),
        [columns, batchSize, threads](benchmark::State& state) {
          std::vector<double> objectives(batchSize);
          for (auto _ : state) {
            varnoke::missionObjectives(columns->data(), batchSize, objectives.data(), threads);
            benchmark::ClobberMemory();
          }
          state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batchSize));
        })
        ->MeasureProcessCPUTime()
        // Other work on the machine slows some repetitions; the summary
        // takes the fastest.
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
}

}  // namespace varnokeBench
