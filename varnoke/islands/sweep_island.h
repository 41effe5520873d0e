#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "varnoke/islands/island.h"
#include "varnoke/pareto/epsilon_sweep.h"

namespace varnoke {

// A front search (EpsilonSweep) as an island: its steps are the sweep's,
// its best is the cheapest point of its front, migrants go to its
// unbounded run (the bounded runs minimise another objective and take
// none), its state is the sweep's own text. The sweep is the caller's,
// who reads its front after the job.
class SweepIsland : public Island {
 public:
  // The sweep of this island's seed (islandSeed) and budget
  // (islandBudget); it must outlive the island.
  explicit SweepIsland(EpsilonSweep& sweep);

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
  EpsilonSweep& sweep_;
};

}  // namespace varnoke
