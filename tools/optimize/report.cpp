#include "tools/optimize/report.h"

#include <cmath>

#include "tools/cli/text.h"
#include "varnoke/mission/mission.h"

namespace varnoke::optimize {

std::string statusLine(bool hasBest, double best, std::uint64_t evaluations, double seconds,
                       std::uint64_t budget) {
  const double made = static_cast<double>(evaluations);
  const double left = static_cast<double>(budget) - made;
  return formatted("best %.6f km/s  evaluations %.2fM  %.0fk/s  %.1f s  left %.2fM",
                   hasBest ? best : std::nan(""), made / 1e6,
                   seconds > 0.0 ? made / seconds / 1e3 : 0.0, seconds, left / 1e6);
}

std::string resultText(bool hasBest, const std::vector<double>& best, std::uint64_t evaluations,
                       double seconds, std::uint64_t seed, const char* stopped) {
  std::string text;
  if (hasBest) {
    for (std::size_t i = 0; i < best.size(); ++i) {
      if (i > 0) text += ' ';
      cli::appendObjective(best[i], text);
    }
    text += "\n# objective ";
    cli::appendObjective(missionObjective(DecisionVectorView(best.data(), best.size())), text);
  } else {
    text += "# no vector evaluated\n# objective nan";
  }
  text += " km/s (re-evaluated); " + std::to_string(evaluations) + " evaluations; " +
          formatted("%.1f", seconds) + " s; seed " + std::to_string(seed) +
          "; stopped: " + stopped + '\n';
  return text;
}

}  // namespace varnoke::optimize
