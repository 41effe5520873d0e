#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "varnoke/optimize/box.h"
#include "varnoke/optimize/stop.h"
#include "varnoke/pareto/epsilon_sweep.h"
#include "varnoke/pareto_search/second_objective.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

// What a search for a trajectory problem's front asks for.
struct ParetoSearch {
  SecondObjective second = SecondObjective::flightTime;
  std::uint64_t seed = 1;
  unsigned threads = 0;         // for the evaluations and the optimiser; 0: one per core
  std::size_t points = 100;     // most points on the front, >= 2
  std::size_t bounds = 32;      // bounded runs of the sweep (SweepSettings)
  double unboundedShare = 0.8;  // ... and the budget share of its unbounded run
  StopConditions stop;          // stop.maxEvaluations finite; stop.target not used
};

// Both objectives of the problem for a batch of its vectors, the objective
// on workers as batchObjective computes it (bit for bit the single
// evaluation's), the second by secondObjective.
BatchBiObjective problemBatchBiObjective(const TrajectoryProblem& problem, SecondObjective second,
                                         std::shared_ptr<WorkerPool> workers);

// The sweep that paretoFront steps, for a budget of its own (an island's
// share of search.stop.maxEvaluations, say, with its own seed in search).
// Throws as paretoFront does.
EpsilonSweep paretoSweep(const TrajectoryProblem& problem, const Box& box,
                         const ParetoSearch& search, std::uint64_t budget);

// The front of the problem's objective against a second objective over
// box: sweepFront on problemBatchBiObjective, with the second objective's
// range over the box. Every point's objective is what an evaluation of its
// vector gives, bit for bit; a seed gives the same front on any number of
// threads.
//
// Throws std::invalid_argument as sweepFront does (an unlimited budget,
// fewer than 2 points) and for a box over which the second objective does
// not vary.
SweepResult paretoFront(const TrajectoryProblem& problem, const Box& box,
                        const ParetoSearch& search, const SweepObserver& observer = {});

}  // namespace varnoke
