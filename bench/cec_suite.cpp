// One run of one optimiser on one function of pagmo2's CEC 2014 suite, for
// scripts/bench-optimize-suite: prints the error (best value less the
// function's optimum, 100 F) and the evaluations made.
//
//     varnoke_cec_suite varnoke|ipop-cmaes|sade FUNCTION DIMENSION SEED BUDGET
//
// varnoke is RetryOptimizer with its defaults and the budget as its only
// stop condition; the references are those of bench/pagmo_references.h.

#include <cstdint>
#include <cstdio>
#include <pagmo/problem.hpp>
#include <pagmo/problems/cec2014.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/pagmo_references.h"
#include "varnoke/optimize/retry_optimizer.h"
#include "varnoke/optimize/run_until.h"

namespace {

using varnokeBench::Outcome;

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
    const Outcome outcome =
        name == "varnoke" ? runVarnoke(function, dimension, seed, budget)
                          : varnokeBench::runPagmo(name, pagmo::problem{function}, seed, budget);
    std::printf("%.17g %llu\n", outcome.best - 100.0 * id,
                static_cast<unsigned long long>(outcome.evaluations));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "varnoke_cec_suite: %s\n", failure.what());
    return 1;
  }
  return 0;
}
