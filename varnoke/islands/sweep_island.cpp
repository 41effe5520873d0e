/*
 * Forwards every island call to one sweep held by reference, so the island keeps no search state
 * of its own and the caller's sweep shows each step, migrant and restore directly.
 */
#include "varnoke/islands/sweep_island.h"

#include <sstream>

namespace varnoke {

SweepIsland::SweepIsland(EpsilonSweep& sweep) : sweep_(sweep) {}

std::size_t SweepIsland::dimension() const { return sweep_.dimension(); }
std::uint64_t SweepIsland::step(std::uint64_t maxEvaluations) {
  return sweep_.step(maxEvaluations);
}
std::uint64_t SweepIsland::evaluations() const { return sweep_.evaluations(); }
// Ask this before bestValue() or bestPoint(): both take back() of the front, which is undefined
// while the front is empty.
bool SweepIsland::hasBest() const { return !sweep_.front().empty(); }
// The front runs from the least second objective to the cheapest point.
double SweepIsland::bestValue() const { return sweep_.front().back().objective; }
const std::vector<double>& SweepIsland::bestPoint() const { return sweep_.front().back().x; }

void SweepIsland::inject(const std::vector<double>& point, double value) {
  sweep_.inject(point, value);
}

std::string SweepIsland::state() const {
  std::ostringstream text;
  sweep_.write(text);
  return text.str();
}

void SweepIsland::restore(const std::string& state) {
  std::istringstream text(state);
  sweep_.read(text);
}

std::size_t SweepIsland::largestStateSize() const { return sweep_.largestStateSize(); }

}  // namespace varnoke
