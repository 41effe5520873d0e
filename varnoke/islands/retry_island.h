#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "varnoke/islands/island.h"
#include "varnoke/optimize/retry_optimizer.h"

namespace varnoke {

// The retry optimiser as an island: its steps evaluate through the batch
// objective, migrants go into its pool, its state is the optimiser's own
// text.
class RetryIsland : public Island {
 public:
  // The optimiser of this island's seed (islandSeed), and the objective its
  // steps evaluate.
  RetryIsland(RetryOptimizer optimizer, BatchObjective objective);

  std::size_t dimension() const override;
  std::uint64_t step(std::uint64_t maxEvaluations) override;
  std::uint64_t evaluations() const override;
  bool hasBest() const override;
  double bestValue() const override;
  const std::vector<double>& bestPoint() const override;
  void inject(const std::vector<double>& point, double value) override;
  std::string state() const override;
  void restore(const std::string& state) override;
  std::size_t largestStateSize() const override;

 private:
  RetryOptimizer optimizer_;
  BatchObjective objective_;
};

}  // namespace varnoke
