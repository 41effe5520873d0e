#include "varnoke/mission_search/mission_search.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"

namespace varnoke {

Box missionSearchBox() {
  return {{missionBoxLower, missionBoxLower + missionVectorSize},
          {missionBoxUpper, missionBoxUpper + missionVectorSize}};
}

RetryOptimizer missionOptimizer(std::uint64_t seed, unsigned threads) {
  RetrySettings settings;
  settings.seed = seed;
  settings.threads = threads;
  return RetryOptimizer(missionSearchBox(), settings);
}

MissionSearchResult missionSearchResult(StopReason stopped, std::vector<double> x,
                                        std::uint64_t evaluations, double seconds) {
  MissionSearchResult result;
  result.stopped = stopped;
  result.x = std::move(x);
  result.evaluations = evaluations;
  result.seconds = seconds;
  if (!result.x.empty()) result.objective = missionObjective({result.x.data(), result.x.size()});
  return result;
}

MissionSearchResult optimizeMission(const MissionSearch& search, const RunObservers& observers) {
  RetryOptimizer optimizer = missionOptimizer(search.seed, search.threads);
  const BatchObjective objective = missionBatchObjective(search.threads);
  const auto start = std::chrono::steady_clock::now();
  const StopReason stopped = runUntil(optimizer, objective, search.stop, observers);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return missionSearchResult(stopped,
                             optimizer.hasBest() ? optimizer.bestPoint() : std::vector<double>{},
                             optimizer.evaluations(), seconds);
}

}  // namespace varnoke
