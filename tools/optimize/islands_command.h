#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "tools/optimize/optimize_request.h"
#include "varnoke/problems/problem_file.h"

namespace CLI {
class App;
}

namespace varnoke::optimize {

// The options of varnoke optimize that its island form adds.
struct IslandOptions {
  std::uint64_t exchangeEvery = 100000;  // own evaluations between exchanges
  std::string topology = "ring";
  std::string checkpoint;         // file; empty: none
  double checkpointEvery = 60.0;  // seconds
  std::string resume;             // checkpoint to continue; empty: a new run
};

// The help text's lines for them.
extern const char* const islandUsage;

void declareIslandOptions(CLI::App& app, IslandOptions& options);

// Whether the program was started by an MPI launcher (mpirun, mpiexec, or
// a batch system's launcher speaking PMI or PMIx), as the launchers' own
// variables tell.
bool launchedByMpi();

// Makes sure MPI is started, once per process, and finished at its exit.
// Returned (function value): this process's rank.
int startMpi();

// varnoke optimize as islands, one per rank of the MPI job (a job of one
// rank when the program runs alone): every rank runs the retry optimiser
// on its own threads, rank 0 reports. Used when an MPI launcher started
// the program or a checkpoint is asked for.
//
// Given:
//   request    the options the single-machine form has
//   definition the problem and its box: the mission, or --problem's; a
//              checkpoint names it (the mission as "mission", a problem
//              file's by the fingerprint of its problem and box), so that a
//              resume with another problem is refused
//   options    the island options
// Returned (arguments):
//   results    on rank 0: the two result lines of the single-machine form
//   messages   on rank 0: errors, warnings, the status line on a terminal
// Returned (function value):
//   an exit status of cli, the same on every rank
int runIslands(const OptimizeRequest& request, const ProblemDefinition& definition,
               const IslandOptions& options, std::ostream& results, std::ostream& messages);

}  // namespace varnoke::optimize
