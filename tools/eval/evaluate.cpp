/*
 * Evaluates the vectors one by one in a plain loop, after resizing objectives to match their
 * number.
 */
#include "tools/eval/evaluate.h"

#include "gateway/mission.h"

namespace varnoke::eval {

void evaluateVectors(const std::vector<DecisionVector>& vectors, std::vector<double>& objectives) {
  objectives.assign(vectors.size(), 0.0);
  for (std::size_t i = 0; i < vectors.size(); ++i) objectives[i] = missionObjective(vectors[i]);
}

}  // namespace varnoke::eval
