#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "tools/optimize/islands_command.h"
#include "varnoke/pareto/epsilon_sweep.h"
#include "varnoke/pareto_search/pareto_search.h"
#include "varnoke/problems/problem_file.h"

namespace varnoke::pareto {

// varnoke pareto as islands, one per rank of the MPI job (a job of one rank
// when the program runs alone): every rank sweeps its share of the budget
// (islandBudget) with its island's seed (islandSeed) on its own threads,
// the unbounded runs exchanging their best on the schedule of the options;
// at the end rank 0 merges what the islands found, in rank order, chooses
// the front of at most search.points points from it (bestSubset) and
// reports it. One rank gives the single-machine
// front of the seed; a job resumed from its checkpoint gives the front it
// would have given uninterrupted. Used when an MPI launcher started the
// program or a checkpoint is asked for.
//
// Given:
//   search       the search (seed, threads: 0 for the rank's share of its
//                node's cores, budget and time limit in search.stop)
//   definition   the problem and its box
//   problemFile  --problem's file, empty for the mission: a checkpoint
//                names it (and the second objective)
//   options      the island options
//   report       on rank 0, what the command does with the merged front;
//                returns the exit status
// Returned (function value):
//   an exit status of cli, the same on every rank
int runParetoIslands(const ParetoSearch& search, const ProblemDefinition& definition,
                     const std::string& problemFile, const optimize::IslandOptions& options,
                     std::ostream& messages,
                     const std::function<int(const SweepResult& result)>& report);

}  // namespace varnoke::pareto
