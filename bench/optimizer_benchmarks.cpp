#include <memory>
#include <string>
#include <vector>

#include "bench/benchmarks.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission_search/mission_search.h"

namespace varnokeBench {

// The optimiser's own evaluation rate on the mission: every iteration is
// one step (all runs' generations in one batch, then the runs' updates),
// on the same threads as the batch benchmarks, so that the two rates
// compare directly. The optimiser goes on from step to step, so the
// iterations cover its early and later phases alike.
void registerOptimizerBenchmarks() {
  for (unsigned threads : batchThreadCounts()) {
    registerTimed("optimizer/threads:" + std::to_string(threads), 1.0,
                  [threads](benchmark::State& state) {
                    const varnoke::ProblemDefinition mission = varnoke::missionDefinition();
                    const auto workers = varnoke::searchWorkers(threads);
                    varnoke::RetryOptimizer optimizer =
                        varnoke::searchOptimizer(mission.box, 1, workers);
                    const varnoke::BatchObjective objective =
                        varnoke::batchObjective(mission.problem, workers);
                    for (auto _ : state) optimizer.step(objective);
                    state.SetItemsProcessed(static_cast<std::int64_t>(optimizer.evaluations()));
                  })
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->MinTime(3.0);
  }
}

}  // namespace varnokeBench
