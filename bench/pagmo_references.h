// pagmo2's optimisers as the references of the optimiser benchmarks
// (bench/cec_suite.cpp, bench/tour_bench.cpp), set up as the literature runs
// them: IPOP-CMA-ES (population 4 + [3 ln n], doubled at every restart,
// first step 0.3 of the box, a restart when a run stops on its tolerances of
// 1e-6) and self-adaptive DE (pagmo's sade, rand/1/exp with jDE adaptation,
// 40 members, a fresh population when it stops on its tolerances), both
// restarted until the budget is spent.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <pagmo/algorithms/cmaes.hpp>
#include <pagmo/algorithms/sade.hpp>
#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>
#include <stdexcept>
#include <string>

namespace varnokeBench {

struct Outcome {
  double best = std::numeric_limits<double>::infinity();
  std::uint64_t evaluations = 0;
};

// Restarts until the budget is spent; each restart gets what is left, so a
// run ends either on its tolerances or with the budget.
template <class Algorithm>
Outcome withRestarts(const pagmo::problem& problem, std::uint64_t budget, unsigned population,
                     unsigned growth, std::uint64_t seed, const Algorithm& algorithmFor) {
  Outcome outcome;
  std::uint64_t used = 0;
  for (unsigned restart = 0;; ++restart) {
    if (used + 2 * population > budget) break;
    const auto generations = static_cast<unsigned>((budget - used - population) / population);
    const auto restartSeed = static_cast<unsigned>(seed * 1000 + restart);
    pagmo::population members(problem, population, restartSeed);
    members = algorithmFor(generations, restartSeed).evolve(members);
    used += members.get_problem().get_fevals();  // the population's own copy counts
    outcome.best = std::min(outcome.best, members.champion_f()[0]);
    population *= growth;
  }
  outcome.evaluations = used;
  return outcome;
}

// The reference named "ipop-cmaes" or "sade" on problem, within budget.
inline Outcome runPagmo(const std::string& name, const pagmo::problem& problem, std::uint64_t seed,
                        std::uint64_t budget) {
  if (name == "ipop-cmaes") {
    const auto dimension = static_cast<double>(problem.get_nx());
    const auto population = 4u + static_cast<unsigned>(std::floor(3.0 * std::log(dimension)));
    return withRestarts(
        problem, budget, population, 2, seed, [](unsigned generations, unsigned restartSeed) {
          return pagmo::algorithm{
              pagmo::cmaes(generations, -1, -1, -1, -1, 0.3, 1e-6, 1e-6, false, true, restartSeed)};
        });
  }
  if (name == "sade") {
    return withRestarts(
        problem, budget, 40, 1, seed, [](unsigned generations, unsigned restartSeed) {
          return pagmo::algorithm{pagmo::sade(generations, 2, 1, 1e-6, 1e-6, false, restartSeed)};
        });
  }
  throw std::invalid_argument("unknown optimiser " + name);
}

}  // namespace varnokeBench
