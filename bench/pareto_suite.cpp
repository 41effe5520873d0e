// One run of one multi-objective optimiser on one trajectory problem, for
// scripts/bench-pareto: the trajectory's objective against its flight time,
// both minimised. Prints one JSON line (hypervolume by pagmo::hypervolume
// against the reference point given, points, cheapest objective,
// evaluations, seconds) and, with a sixth argument, the front to that file
// (objective, flight time per line).
//
//     varnoke_pareto_suite varnoke|nsga2|moead|optimize PROBLEM SEED BUDGET THREADS REF_F REF_S
//                          [FRONT]
//     varnoke_pareto_suite hypervolume FRONT REF_F REF_S
//
// The second form prints pagmo's hypervolume of a front that the first
// wrote, against another reference point.
//
// PROBLEM is a problem file or "mission". varnoke is paretoFront with 100
// points at most; optimize is varnoke optimize's search (optimizeProblem),
// whose one point is its "front", for the cheapest objective to compare; the references are pagmo's
// NSGA-II and MOEA/D as a new user sets them up, population 100 for as many generations as the
// budget holds. NSGA-II evaluates each generation as one batch on THREADS threads (the batch
// evaluator behind varnoke's own runs); pagmo's MOEA/D evaluates one point at a time, on one
// thread.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <pagmo/algorithm.hpp>
#include <pagmo/algorithms/moead.hpp>
#include <pagmo/algorithms/nsga2.hpp>
#include <pagmo/batch_evaluators/member_bfe.hpp>
#include <pagmo/bfe.hpp>
#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>
#include <pagmo/utils/hypervolume.hpp>
#include <pagmo/utils/multi_objective.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "varnoke/mission/mission.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/pareto_search/pareto_search.h"
#include "varnoke/problems/problem_file.h"

namespace {

using varnoke::SecondObjective;

const unsigned population = 100;

// The problem in pagmo's user-defined-problem form, two objectives.
struct TwoObjectives {
  varnoke::TrajectoryProblem problem;
  varnoke::Box box;
  std::shared_ptr<varnoke::BatchBiObjective> batch;

  pagmo::vector_double fitness(const pagmo::vector_double& x) const { return batch_fitness(x); }
  pagmo::vector_double batch_fitness(const pagmo::vector_double& points) const {
    const std::size_t size = box.lower.size();
    const std::size_t count = points.size() / size;
    std::vector<double> objectives(count);
    std::vector<double> seconds(count);
    (*batch)(points.data(), count, objectives.data(), seconds.data());
    pagmo::vector_double f(2 * count);
    for (std::size_t j = 0; j < count; ++j) {
      // pagmo's sorting needs numbers: no objective is worst.
      f[2 * j] = std::isnan(objectives[j]) ? std::numeric_limits<double>::max() : objectives[j];
      f[2 * j + 1] = seconds[j];
    }
    return f;
  }
  std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const {
    return {box.lower, box.upper};
  }
  pagmo::vector_double::size_type get_nobj() const { return 2; }
};

struct Outcome {
  std::vector<std::pair<double, double>> front;  // (objective, flight time)
  std::uint64_t evaluations = 0;
};

Outcome runVarnoke(const varnoke::ProblemDefinition& definition, std::uint64_t seed,
                   std::uint64_t budget, unsigned threads) {
  varnoke::ParetoSearch search;
  search.seed = seed;
  search.threads = threads;
  search.points = population;
  search.stop.maxEvaluations = budget;
  const varnoke::SweepResult result =
      varnoke::paretoFront(definition.problem, definition.box, search);
  Outcome outcome;
  for (const varnoke::ParetoPoint& p : result.front)
    outcome.front.emplace_back(p.objective, p.second);
  outcome.evaluations = result.evaluations;
  return outcome;
}

Outcome runOptimize(const varnoke::ProblemDefinition& definition, std::uint64_t seed,
                    std::uint64_t budget, unsigned threads) {
  varnoke::Search search;
  search.seed = seed;
  search.threads = threads;
  search.stop.maxEvaluations = budget;
  const varnoke::SearchResult result = varnoke::optimizeProblem(definition, search);
  Outcome outcome;
  outcome.front.emplace_back(
      result.objective,
      varnoke::secondObjective(SecondObjective::flightTime, definition.problem, result.x));
  outcome.evaluations = result.evaluations;
  return outcome;
}

Outcome runPagmo(const std::string& name, const varnoke::ProblemDefinition& definition,
                 std::uint64_t seed, std::uint64_t budget, unsigned threads) {
  // MOEA/D asks for one point at a time: threads would only cost.
  TwoObjectives udp{definition.problem, definition.box,
                    std::make_shared<varnoke::BatchBiObjective>(varnoke::problemBatchBiObjective(
                        definition.problem, SecondObjective::flightTime,
                        varnoke::searchWorkers(name == "moead" ? 1 : threads)))};
  const auto generations = static_cast<unsigned>((budget - population) / population);
  pagmo::algorithm algorithm;
  if (name == "nsga2") {
    pagmo::nsga2 nsga2(generations, 0.95, 10., 0.01, 50., static_cast<unsigned>(seed));
    nsga2.set_bfe(pagmo::bfe{pagmo::member_bfe{}});
    algorithm = pagmo::algorithm{nsga2};
  } else if (name == "moead") {
    algorithm = pagmo::algorithm{pagmo::moead(generations, "grid", "tchebycheff", 20u, 1.0, 0.5,
                                              20., 0.9, 2u, true, static_cast<unsigned>(seed))};
  } else {
    throw std::invalid_argument("unknown optimiser " + name);
  }
  pagmo::population members(pagmo::problem{udp}, population, static_cast<unsigned>(seed));
  members = algorithm.evolve(members);
  Outcome outcome;
  const auto fitnesses = members.get_f();
  for (std::size_t i : pagmo::non_dominated_front_2d(fitnesses)) {
    outcome.front.emplace_back(fitnesses[i][0], fitnesses[i][1]);
  }
  outcome.evaluations = members.get_problem().get_fevals();
  return outcome;
}

// pagmo's hypervolume of the points strictly better than the reference in
// both objectives (pagmo refuses any other).
double hypervolumeOf(const Outcome& outcome, double referenceF, double referenceS) {
  std::vector<pagmo::vector_double> inside;
  for (const auto& [f, s] : outcome.front) {
    if (f < referenceF && s < referenceS) inside.push_back({f, s});
  }
  if (inside.empty()) return 0.0;
  return pagmo::hypervolume(inside, true).compute({referenceF, referenceS});
}

}  // namespace

// The front of a file that main wrote.
Outcome readFront(const char* path) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) throw std::runtime_error(std::string("cannot read ") + path);
  Outcome outcome;
  double f = 0.0;
  double s = 0.0;
  while (std::fscanf(file, "%lf %lf", &f, &s) == 2) outcome.front.emplace_back(f, s);
  std::fclose(file);
  return outcome;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "hypervolume") {
    try {
      std::printf("%.17g\n",
                  hypervolumeOf(readFront(argv[2]), std::stod(argv[3]), std::stod(argv[4])));
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "varnoke_pareto_suite: %s\n", failure.what());
      return 1;
    }
    return 0;
  }
  if (argc != 8 && argc != 9) {
    std::fprintf(
        stderr,
        "usage: varnoke_pareto_suite varnoke|nsga2|moead|optimize PROBLEM SEED BUDGET THREADS "
        "REF_F REF_S [FRONT]\n"
        "       varnoke_pareto_suite hypervolume FRONT REF_F REF_S\n");
    return 2;
  }
  try {
    const std::string name = argv[1];
    const std::string problemName = argv[2];
    const std::uint64_t seed = std::stoull(argv[3]);
    const std::uint64_t budget = std::stoull(argv[4]);
    const auto threads = static_cast<unsigned>(std::stoul(argv[5]));
    const double referenceF = std::stod(argv[6]);
    const double referenceS = std::stod(argv[7]);
    const varnoke::ProblemDefinition definition =
        problemName == "mission" ? varnoke::missionDefinition() : varnoke::loadProblem(problemName);
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = name == "varnoke" ? runVarnoke(definition, seed, budget, threads)
                            : name == "optimize"
                                ? runOptimize(definition, seed, budget, threads)
                                : runPagmo(name, definition, seed, budget, threads);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cheapest = std::numeric_limits<double>::infinity();
    for (const auto& point : outcome.front) cheapest = std::min(cheapest, point.first);
    std::printf(
        "{\"hypervolume\": %.17g, \"points\": %zu, \"cheapest\": %.17g, \"evaluations\": %llu, "
        "\"seconds\": %.1f}\n",
        hypervolumeOf(outcome, referenceF, referenceS), outcome.front.size(), cheapest,
        static_cast<unsigned long long>(outcome.evaluations), seconds);
    if (argc == 9) {
      std::FILE* file = std::fopen(argv[8], "w");
      if (file == nullptr) throw std::runtime_error(std::string("cannot write ") + argv[8]);
      for (const auto& [f, s] : outcome.front) std::fprintf(file, "%.17g %.17g\n", f, s);
      std::fclose(file);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "varnoke_pareto_suite: %s\n", failure.what());
    return 1;
  }
  return 0;
}
