// One run of one optimiser on a problem file, for scripts/bench-tours:
// prints the best value, the evaluations made, the best vector and every
// improvement of the best (evaluation and value), so that the script can
// tell when a run first came within a given distance of a reference.
//
//     varnoke_tour_bench varnoke|ipop-cmaes|sade PROBLEM.toml SEED BUDGET THREADS
//
// varnoke is the retry optimiser as `varnoke optimize --problem` runs it,
// on THREADS threads. The references (bench/pagmo_references.h) run as an
// archipelago of THREADS unconnected islands, one thread each, every island
// with its share of the budget and a seed of its own; an improvement made
// at an island's k-th evaluation counts as made at the k * THREADS-th of
// the whole, as the islands go at one pace.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <pagmo/problem.hpp>
#include <pagmo/types.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/pagmo_references.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/problems/problem_file.h"
#include "varnoke/trajectory/evaluator.h"

namespace {

struct Improvement {
  std::uint64_t evaluation;
  double value;
};

struct Run {
  std::vector<Improvement> improvements;  // in the order found
  std::vector<double> best;
  std::uint64_t evaluations = 0;
};

// The problem file's objective as a pagmo problem that records the
// improvements of its own copy's evaluations. pagmo's algorithms compare
// values with <, so a point without a value (NaN) gets the largest double.
class RecordedTour {
 public:
  RecordedTour() = default;
  RecordedTour(std::shared_ptr<const varnoke::ProblemDefinition> definition,
               std::shared_ptr<Run> record)
      : definition_(std::move(definition)),
        record_(std::move(record)),
        evaluator_(std::make_shared<varnoke::TrajectoryEvaluator>(definition_->problem)) {}

  pagmo::vector_double fitness(const pagmo::vector_double& x) const {
    double value = evaluator_->objective({x.data(), x.size()});
    if (std::isnan(value)) value = std::numeric_limits<double>::max();
    Run& record = *record_;
    ++record.evaluations;
    if (record.improvements.empty() || value < record.improvements.back().value) {
      record.improvements.push_back({record.evaluations, value});
      record.best = x;
    }
    return {value};
  }
  std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const {
    return {definition_->box.lower, definition_->box.upper};
  }

 private:
  std::shared_ptr<const varnoke::ProblemDefinition> definition_;
  std::shared_ptr<Run> record_;
  // Shared by the island's copies of the problem, which all run on its one
  // thread.
  std::shared_ptr<varnoke::TrajectoryEvaluator> evaluator_;
};

Run runVarnoke(const varnoke::ProblemDefinition& definition, std::uint64_t seed,
               std::uint64_t budget, unsigned threads) {
  varnoke::Search search;
  search.seed = seed;
  search.threads = threads;
  search.stop.maxEvaluations = budget;
  Run run;
  varnoke::RunObservers observers;
  observers.improved = [&](const varnoke::Found& found, double) {
    run.improvements.push_back({found.evaluation, found.value});
  };
  const varnoke::SearchResult result = varnoke::optimizeProblem(definition, search, observers);
  run.best = result.x;
  run.evaluations = result.evaluations;
  return run;
}

Run runIslands(const std::string& name,
               const std::shared_ptr<const varnoke::ProblemDefinition>& definition,
               std::uint64_t seed, std::uint64_t budget, unsigned threads) {
  std::vector<std::shared_ptr<Run>> islands;
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) {
    islands.push_back(std::make_shared<Run>());
    const std::uint64_t share = budget / threads + (i < budget % threads ? 1 : 0);
    workers.emplace_back([&name, definition, record = islands.back(), seed, i, threads, share] {
      const pagmo::problem problem{RecordedTour(definition, record)};
      varnokeBench::runPagmo(name, problem, seed * threads + i, share);
    });
  }
  for (std::thread& worker : workers) worker.join();
  Run run;
  std::vector<Improvement> all;
  double best = std::numeric_limits<double>::infinity();
  for (const auto& island : islands) {
    run.evaluations += island->evaluations;
    for (const Improvement& found : island->improvements) {
      all.push_back({found.evaluation * threads, found.value});
    }
    if (!island->improvements.empty() && island->improvements.back().value < best) {
      best = island->improvements.back().value;
      run.best = island->best;
    }
  }
  std::stable_sort(all.begin(), all.end(), [](const Improvement& a, const Improvement& b) {
    return a.evaluation < b.evaluation;
  });
  for (const Improvement& found : all) {
    if (run.improvements.empty() || found.value < run.improvements.back().value) {
      run.improvements.push_back(found);
    }
  }
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: varnoke_tour_bench varnoke|ipop-cmaes|sade PROBLEM.toml SEED BUDGET "
                 "THREADS\n");
    return 2;
  }
  try {
    const std::string name = argv[1];
    const auto definition =
        std::make_shared<const varnoke::ProblemDefinition>(varnoke::loadProblem(argv[2]));
    const std::uint64_t seed = std::stoull(argv[3]);
    const auto budget = static_cast<std::uint64_t>(std::stod(argv[4]));
    const auto threads = static_cast<unsigned>(std::stoul(argv[5]));
    if (threads == 0) throw std::invalid_argument("THREADS must be at least 1");
    const Run run = name == "varnoke" ? runVarnoke(*definition, seed, budget, threads)
                                      : runIslands(name, definition, seed, budget, threads);
    if (run.improvements.empty()) throw std::runtime_error("no value found");
    std::printf("best %.17g\nevaluations %llu\nx", run.improvements.back().value,
                static_cast<unsigned long long>(run.evaluations));
    for (double entry : run.best) std::printf(" %.17g", entry);
    std::printf("\nimprovements");
    for (const Improvement& found : run.improvements) {
      std::printf(" %llu %.17g", static_cast<unsigned long long>(found.evaluation), found.value);
    }
    std::printf("\n");
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "varnoke_tour_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
