/*
 * Runs one pareto search as cooperating islands over MPI. runParetoIslands hands runRank to the
 * shared island runner; each rank sweeps with its own seed, threads and share of the budget, then
 * the points found are gathered as text and merged into one front, which rank 0 alone reports.
 */
#include "tools/pareto/pareto_islands.h"

#include <mpi.h>

#include <chrono>
#include <sstream>
#include <utility>

#include "tools/cli/subcommand.h"
#include "varnoke/islands/island_job.h"
#include "varnoke/islands/schedule.h"
#include "varnoke/islands/sweep_island.h"
#include "varnoke/pareto/front.h"

namespace varnoke::pareto {

namespace {

// On rank 0, the front chosen from what all islands found (offered in
// rank order to one archive), as runSweep chooses it from one island's.
std::vector<ParetoPoint> mergedFront(const IslandJob& job, const EpsilonSweep& sweep) {
  // Every rank must reach this function, because each contributes its own points to the gather.
  const std::vector<ParetoPoint> found = sweep.found();
  std::ostringstream mine;
  writePoints(mine, found);
  const std::vector<std::string> islands = job.gather(mine.str());
  // Room for all that one island may send; the merged archive has that for each island, plus 2.
  // Were candidatesPerPoint 3 and the capacity 50, an island could send 200 points and four
  // islands would get 802 places.
  const std::size_t largest = (1 + EpsilonSweep::candidatesPerPoint) * sweep.capacity();
  ParetoArchive merged(largest * islands.size() + 2);
  for (const std::string& text : islands) {
    ParetoArchive island(largest);
    std::istringstream in(text);
    readPoints(in, sweep.dimension(), island);
    for (const ParetoPoint& p : island.points()) {
      merged.offer(p.objective, p.second, p.x.data(), p.x.size());
    }
  }
  return bestSubset(merged.points(), sweep.capacity());
}

int runRank(const ParetoSearch& search, const ProblemDefinition& definition,
            const std::string& problemFile, const optimize::IslandOptions& options,
            const optimize::IslandRank& rank, const std::atomic<bool>& interrupted,
            std::ostream& messages, const std::function<int(const SweepResult&)>& report) {
  // Only the copy gets the island's seed and threads. The job's settings below still need the seed
  // of the whole search.
  ParetoSearch island = search;
  island.seed = islandSeed(search.seed, rank.rank);
  island.threads = rank.threads;
  const std::uint64_t total = search.stop.maxEvaluations;
  EpsilonSweep sweep = paretoSweep(definition.problem, definition.box, island,
                                   islandBudget(total, rank.rank, rank.size));
  SweepIsland sweepIsland(sweep);

  // A checkpoint names the second objective too: a front against another
  // one is another run.
  IslandJobSettings settings =
      optimize::islandJobSettings(std::string("pareto-") + secondObjectiveName(search.second) +
                                      "-" + optimize::runProblemName(problemFile, definition),
                                  search.seed, rank.size, options);
  // The job is given the budget of all ranks together, while the sweep above got only this rank's
  // share.
  settings.maxEvaluations = total;
  settings.seconds = search.stop.seconds;
  IslandJob job(MPI_COMM_WORLD, sweepIsland, settings);

  const bool first = rank.rank == 0;
  // The time covers resuming, sweeping and merging in this process; time spent before a checkpoint
  // was resumed is not in it.
  const auto start = std::chrono::steady_clock::now();
  JobResult outcome;
  if (!optimize::resumeAndRun(
          job, options, interrupted, [](const JobProgress&) {}, "pareto", first, messages,
          outcome)) {
    return cli::exitFailed;
  }
  SweepResult result;
  // Merging comes before the return of the other ranks, since they too must take part in its
  // gather.
  result.front = mergedFront(job, sweep);
  result.evaluations = outcome.evaluations;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.stopped = outcome.end;
  if (!first) return cli::exitSuccess;
  const int status = report(result);
  // The front is reported even when a checkpoint could not be written, but the status then says
  // failed whatever report returned.
  return outcome.checkpointError.empty() ? status : cli::exitFailed;
}

}  // namespace

int runParetoIslands(const ParetoSearch& search, const ProblemDefinition& definition,
                     const std::string& problemFile, const optimize::IslandOptions& options,
                     std::ostream& messages,
                     const std::function<int(const SweepResult& result)>& report) {
  return optimize::runAsIslands(
      "pareto", search.threads, messages,
      [&](const optimize::IslandRank& rank, const std::atomic<bool>& interrupted) {
        return runRank(search, definition, problemFile, options, rank, interrupted, messages,
                       report);
      });
}

}  // namespace varnoke::pareto
