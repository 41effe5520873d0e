#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "tools/optimize/optimize_request.h"
#include "varnoke/islands/island_job.h"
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

// The help text's lines for them, for `varnoke COMMAND`.
std::string islandUsage(const std::string& command);

void declareIslandOptions(CLI::App& app, IslandOptions& options);

// Whether the program was started by an MPI launcher (mpirun, mpiexec, or
// a batch system's launcher speaking PMI or PMIx), as the launchers' own
// variables tell.
bool launchedByMpi();

// Makes sure MPI is started, once per process, and finished at its exit.
// Returned (function value): this process's rank.
int startMpi();

// Where a rank stands in the job: its number, the job's ranks, the threads
// of its evaluations.
struct IslandRank {
  int rank = 0;
  int size = 1;
  unsigned threads = 0;
};

// What a command does on every rank, collectively: makes its island and
// job, runs it and, on the first rank, reports. Returned: the exit status
// (the first rank's counts), an error that reached every rank included.
using IslandBody = std::function<int(const IslandRank& rank, const std::atomic<bool>& interrupted)>;

// body on every rank of an MPI job (a job of one rank when the program runs
// alone), for `varnoke COMMAND`: starts MPI (saying so on a terminal, where
// that is slow), gives up if interrupted meanwhile, gives body its rank and
// threads (threads, or 0 for the rank's share of its node's cores), and
// ends every rank with the first rank's status, or 128 + the number of a
// signal that reached any rank. An error thrown on one rank only ends the
// whole job (MPI_Abort) with its message, as its peers may wait for it.
int runAsIslands(const std::string& command, unsigned threads, std::ostream& messages,
                 const IslandBody& body);

// The word that names the problem in a checkpoint: the mission as
// "mission", a problem file's by the fingerprint of its problem and box,
// so that a resume with another problem is refused.
std::string runProblemName(const std::string& problemFile, const ProblemDefinition& definition);

// The job's settings for the island options: the run's identity
// (problem, seed, islands, exchange schedule) and the checkpoints to
// options.checkpoint; the budget and stops are left to the caller.
IslandJobSettings islandJobSettings(const std::string& problem, std::uint64_t seed, int islands,
                                    const IslandOptions& options);

// Resumes the job from options.resume when one is given, then runs it.
// Returned: false for an error that every rank sees (on the first rank
// said as "varnoke COMMAND: why" to messages), which ends the command with
// status 1; true with the job's result otherwise.
bool resumeAndRun(IslandJob& job, const IslandOptions& options,
                  const std::atomic<bool>& interrupted,
                  const std::function<void(const JobProgress&)>& progress,
                  const std::string& command, bool first, std::ostream& messages,
                  JobResult& result);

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
