// One run of one optimiser on one function of pagmo2's CEC 2014 suite, for
// scripts/bench-optimize-suite: prints the error (best value less the
// function's optimum, 100 F) and the evaluations made.
//
//     varnoke_cec_suite varnoke|ipop-cmaes|sade FUNCTION DIMENSION SEED BUDGET
//
// varnoke is RetryOptimizer with its defaults and the budget as its only
// stop condition. The references are pagmo's own algorithms as the
// literature runs them on this suite: IPOP-CMA-ES (population 4 + [3 ln n],
// doubled at every restart, first step 0.3 of the box, a restart when a run
// stops on its tolerances of 1e-6) and self-adaptive DE (pagmo's sade,
// rand/1/exp with jDE adaptation, 40 members, a fresh population when it
// stops on its tolerances), both until the budget is spent.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <pagmo/algorithms/cmaes.hpp>
#include <pagmo/algorithms/sade.hpp>
#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>
#include <pagmo/problems/cec2014.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "varnoke/optimize/retry_optimizer.h"
#include "varnoke/optimize/run_until.h"

namespace {

struct Outcome {
  double best = std::numeric_limits<double>::infinity();
  std::uint64_t evaluations = 0;
};

Outcome runVarnoke(const pagmo::cec2014& function, unsigned dimension, std::uint64_t seed,
                   std::uint64_t budget) {
  const auto [lower, upper] = function.get_bounds();
  varnoke::RetrySettings settings;
  settings.seed = seed;
  settings.threads = 1;  // the suite's functions keep work space: one thread
  settings.budget = budget;
  varnoke::RetryOptimizer optimizer(varnoke::Box{lower, upper}, settings);
  std::vector<double> x(dimension);
  const varnoke::BatchObjective objective = [&](const double* points, std::size_t count,
                                                double* values) {
    for (std::size_t j = 0; j < count; ++j) {
      x.assign(points + j * dimension, points + (j + 1) * dimension);
      values[j] = function.fitness(x)[0];
    }
  };
  varnoke::StopConditions stop;
  stop.maxEvaluations = budget;
  varnoke::runUntil(optimizer, objective, stop);
  return {optimizer.bestValue(), optimizer.evaluations()};
}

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

Outcome runPagmo(const std::string& name, const pagmo::cec2014& function, unsigned dimension,
                 std::uint64_t seed, std::uint64_t budget) {
  pagmo::problem problem{function};
  if (name == "ipop-cmaes") {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: varnoke_cec_suite varnoke|ipop-cmaes|sade FUNCTION DIMENSION SEED "
                 "BUDGET\n");
    return 2;
  }
  try {
    const std::string name = argv[1];
    const auto id = static_cast<unsigned>(std::stoul(argv[2]));
    const auto dimension = static_cast<unsigned>(std::stoul(argv[3]));
    const std::uint64_t seed = std::stoull(argv[4]);
    const std::uint64_t budget = std::stoull(argv[5]);
    const pagmo::cec2014 function(id, dimension);
    const Outcome outcome = name == "varnoke" ? runVarnoke(function, dimension, seed, budget)
                                              : runPagmo(name, function, dimension, seed, budget);
    std::printf("%.17g %llu\n", outcome.best - 100.0 * id,
                static_cast<unsigned long long>(outcome.evaluations));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "varnoke_cec_suite: %s\n", failure.what());
    return 1;
  }
  return 0;
}
