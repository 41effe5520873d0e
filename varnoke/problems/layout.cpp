/*
 * Names each decision-vector entry block by block, so all leg durations come before the first
 * manoeuvre fraction, and all flyby radii before the first plane angle. A caller pairs an entry
 * with its bounds by index alone, so the order of the loops is part of the result.
 */
#include "varnoke/problems/layout.h"

namespace varnoke {

std::vector<VectorEntry> vectorLayout(const ProblemDefinition& definition) {
  const std::vector<BodyCode>& sequence = definition.problem.sequence;
  const std::size_t n = sequence.size();
  const auto name = [&](std::size_t body) { return bodyName(definition, sequence[body]); };
  std::vector<VectorEntry> entries = {{"departure epoch", "MJD2000 days"},
                                      {"launch excess speed", "km/s"},
                                      {"launch direction u", "-"},
                                      {"launch direction v", "-"}};
  // Writing i + 1 < n keeps the unsigned arithmetic from wrapping when the sequence is empty.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    entries.push_back(
        {"leg " + std::to_string(i + 1) + " duration, " + name(i) + " to " + name(i + 1), "days"});
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    entries.push_back({"leg " + std::to_string(i + 1) + " manoeuvre fraction", "-"});
  }
  for (std::size_t b = 1; b + 1 < n; ++b) {
    entries.push_back(
        {"flyby " + std::to_string(b) + " radius factor, " + name(b), "radii of " + name(b)});
  }
  for (std::size_t b = 1; b + 1 < n; ++b) {
    entries.push_back({"flyby " + std::to_string(b) + " plane angle, " + name(b), "rad"});
  }
  // With three bodies the blocks above fill 4 + 2 + 2 + 1 + 1 = 10 entries, so these take indices
  // 10 and 11.
  if (definition.problem.objectiveKind == ObjectiveKind::timeToDistance) {
    entries.push_back({"final flyby radius factor, " + name(n - 1), "radii of " + name(n - 1)});
    entries.push_back({"final flyby plane angle, " + name(n - 1), "rad"});
  }
  return entries;
}

}  // namespace varnoke
