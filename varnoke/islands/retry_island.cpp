/*
 * Adapts a retry optimiser to the island interface by forwarding to it. The optimiser holds the
 * search state, including the evaluation count and the best point, so nothing here has to be kept
 * in step with it.
 */
#include "varnoke/islands/retry_island.h"

#include <sstream>
#include <utility>

namespace varnoke {

RetryIsland::RetryIsland(RetryOptimizer optimizer, BatchObjective objective)
    : optimizer_(std::move(optimizer)), objective_(std::move(objective)) {}

std::size_t RetryIsland::dimension() const { return optimizer_.box().lower.size(); }

std::uint64_t RetryIsland::step(std::uint64_t maxEvaluations) {
  // The cost is read as a difference of the optimiser's running count: from 300 to 310 returns 10.
  const std::uint64_t before = optimizer_.evaluations();
  optimizer_.step(objective_, maxEvaluations);
  return optimizer_.evaluations() - before;
}

std::uint64_t RetryIsland::evaluations() const { return optimizer_.evaluations(); }
bool RetryIsland::hasBest() const { return optimizer_.hasBest(); }
double RetryIsland::bestValue() const { return optimizer_.bestValue(); }
const std::vector<double>& RetryIsland::bestPoint() const { return optimizer_.bestPoint(); }

void RetryIsland::inject(const std::vector<double>& point, double value) {
  optimizer_.inject(point, value);
}

std::string RetryIsland::state() const {
  std::ostringstream text;
  optimizer_.write(text);
  return text.str();
}

std::size_t RetryIsland::largestStateSize() const { return optimizer_.largestStateSize(); }

void RetryIsland::restore(const std::string& state) {
  // Takes the text that state() gives; the objective is not part of it and stays as constructed.
  std::istringstream text(state);
  optimizer_.read(text);
}

}  // namespace varnoke
