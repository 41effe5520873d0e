/*
 * Runs one optimizer search as a group of MPI processes, each an island with its own share of the
 * budget. The calls nest: runIslands wraps runJob as the body for runAsIslands, which ends the
 * whole job if a rank throws; inside it runRank catches signals, starts MPI, runs the body and
 * makes the ranks agree on a status; runJob builds the island and leaves the run to resumeAndRun.
 * Collective MPI calls must be reached by the ranks in the same order, which is why rank 0
 * broadcasts whether its outputs opened before the job begins.
 */
#include "tools/optimize/islands_command.h"

#include <mpi.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <new>
#include <stdexcept>

#include "tools/cli/checked_option.h"
#include "tools/cli/output_file.h"
#include "tools/cli/subcommand.h"
#include "tools/optimize/interrupt_flag.h"
#include "tools/optimize/report.h"
#include "varnoke/batch/evaluate_many.h"
#include "varnoke/islands/island_job.h"
#include "varnoke/islands/island_threads.h"
#include "varnoke/islands/retry_island.h"
#include "varnoke/islands/schedule.h"
#include "varnoke/mission_search/mission_search.h"

namespace varnoke::optimize {

std::string islandUsage(const std::string& command) {
  return "\n"
         "Started by mpirun (mpirun -np N varnoke " +
         command +
         " ...), every rank searches\n"
         "as an island on its own threads (by default its share of its node's\n"
         "cores); the budget is the total over all ranks, rank 0 prints and writes,\n"
         "and the islands send their best to each other on a fixed schedule, so a\n"
         "seed and N give one result. A rank that dies ends the job; a checkpoint\n"
         "is the way back (it also works without mpirun). A signal to any rank\n"
         "stops all of them, each with 128 + its number, which mpirun passes on;\n"
         "Ctrl-C at mpirun reaches the ranks as SIGTERM (143), and Open MPI's\n"
         "mpirun itself then ends with 1.\n"
         "  --exchange-every K    evaluations of an island between exchanges\n"
         "                        (default 100000)\n"
         "  --topology T          ring: each island sends to the next; full: to\n"
         "                        every other (default ring)\n"
         "  --checkpoint FILE     write the whole state to FILE, replaced whole, at\n"
         "                        the start, every --checkpoint-every seconds and at\n"
         "                        the end\n"
         "  --checkpoint-every S  seconds between checkpoints, > 0 (default 60)\n"
         "  --resume FILE         continue the run that wrote checkpoint FILE (the\n"
         "                        same seed, N, --exchange-every and --topology); it\n"
         "                        ends with the result the run would have had\n";
}

void declareIslandOptions(CLI::App& app, IslandOptions& options) {
  cli::addChecked(app, "--exchange-every", "a whole number of evaluations, at least 1",
                  [&options](const std::string& text) {
                    return cli::readCount(text, 1, UINT64_MAX, options.exchangeEvery);
                  });
  cli::addChecked(app, "--topology", "ring or full", [&options](const std::string& text) {
    // Stored only when known, so options.topology stays a name that parseTopology takes;
    // islandJobSettings relies on that and doesn't look at its result.
    const bool known = text == "ring" || text == "full";
    if (known) options.topology = text;
    return known;
  });
  app.add_option("--checkpoint", options.checkpoint);
  cli::addChecked(app, "--checkpoint-every", "a number of seconds above 0",
                  [&options](const std::string& text) {
                    return cli::readNumber(text, options.checkpointEvery) &&
                           options.checkpointEvery > 0.0 && std::isfinite(options.checkpointEvery);
                  });
  app.add_option("--resume", options.resume);
}

// Looks for variables that the launchers of Open MPI and MPICH set for their processes; being set
// is enough, the value isn't read. runRank asks before MPI has started, so MPI itself can't give
// the answer.
bool launchedByMpi() {
  for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"}) {
    if (std::getenv(name) != nullptr) return true;
  }
  return false;
}

// May be called again: MPI can be initialised only once in a process, so a second call just gives
// the rank.
int startMpi() {
  int started = 0;
  MPI_Initialized(&started);
  if (!started) {
    // Only this thread talks to MPI; the evaluation threads never do.
    int provided = 0;
    MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided);
    // MPI can't be started again once finalised, so this waits for the end of the process. The
    // check skips it if MPI has been finalised by then.
    std::atexit([] {
      int finished = 0;
      MPI_Finalized(&finished);
      if (!finished) MPI_Finalize();
    });
  }
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  return rank;
}

namespace {

// Rank 0's status, for every rank.
int sharedStatus(int status) {
  MPI_Bcast(&status, 1, MPI_INT, 0, MPI_COMM_WORLD);
  return status;
}

int runRank(const std::string& command, unsigned threads, std::ostream& messages,
            const IslandBody& body) {
  // Caught from here on: without mpirun, MPI's start can take seconds, and a
  // Ctrl-C then must still say what became of the run.
  InterruptFlag interrupt;
  // The notice is for a person at a terminal who started a single process. Under mpirun, with
  // standard error redirected or with another stream it is left out, as the erase sequence below
  // would end up in the output.
  const bool waitShown = !launchedByMpi() && &messages == &std::cerr && isatty(STDERR_FILENO) == 1;
  if (waitShown)
    messages << "varnoke " << command << ": starting MPI for the checkpoint" << std::flush;
  IslandRank rank;
  rank.rank = startMpi();
  if (waitShown) messages << "\r\x1b[K" << std::flush;
  MPI_Comm_size(MPI_COMM_WORLD, &rank.size);
  if (interrupt.flag()) {
    if (rank.rank == 0) {
      messages << "varnoke " << command << ": interrupted while MPI started: nothing searched\n";
    }
    return statusAfter(interrupt.signal(), cli::exitSuccess);
  }
  rank.threads =
      threads != 0 ? threads : defaultIslandThreads(MPI_COMM_WORLD, defaultBatchThreads());
  const int status = body(rank, interrupt.flag());
  // The signal that stopped the job, whichever rank it reached (mpirun
  // hands Ctrl-C on as SIGTERM), sets every rank's status.
  int caught = interrupt.signal();
  // No signal is 0, so the maximum picks one up from any rank: with 15 on one rank and 0 elsewhere
  // all get 15, and a successful job leaves with 143. With 2 and 15 the 15 wins.
  MPI_Allreduce(MPI_IN_PLACE, &caught, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
  // Rank 0's status counts for all, and a failure there is kept over the signal.
  return statusAfter(caught, sharedStatus(status));
}

int runJob(const OptimizeRequest& request, const ProblemDefinition& definition,
           const IslandOptions& options, const IslandRank& rank,
           const std::atomic<bool>& interrupted, std::ostream& results, std::ostream& messages) {
  const bool first = rank.rank == 0;
  // Rank 0 alone reports: the others keep no log and say nothing.
  OptimizeRequest reported = request;
  if (!first) reported.log.clear();
  std::ostream silent(nullptr);
  SearchReporter reporter(reported, rank.threads, first ? messages : silent);
  // If rank 0 can't open its outputs, all ranks must leave here; the others would otherwise enter
  // the job and wait for it. The broadcast overwrites what they got from their own openOutputs.
  int logOpen = reporter.openOutputs() ? 1 : 0;
  MPI_Bcast(&logOpen, 1, MPI_INT, 0, MPI_COMM_WORLD);
  if (logOpen == 0) return cli::exitFailed;
  const std::shared_ptr<WorkerPool> workers = searchWorkers(rank.threads);
  RetryOptimizer optimizer =
      searchOptimizer(definition.box, islandSeed(request.seed, rank.rank), workers);
  // Each island plans its share of the budget, as the job spends it.
  optimizer.planBudget(islandBudget(request.maxEvaluations, rank.rank, rank.size));
  // Takes the optimizer by move, so planBudget has to come before this line.
  RetryIsland island(std::move(optimizer), batchObjective(definition.problem, workers));

  IslandJobSettings job = islandJobSettings(runProblemName(request.problem, definition),
                                            request.seed, rank.size, options);
  // The total over all ranks, unlike the share given to planBudget above.
  job.maxEvaluations = request.maxEvaluations;
  job.target = request.target;
  job.seconds = request.seconds;
  IslandJob islands(MPI_COMM_WORLD, island, job);

  const auto progress = [&](const JobProgress& now) {
    if (now.improved) reporter.improved(now.evaluations, now.seconds, now.best);
    reporter.stepped(now.hasBest, now.best, now.evaluations, now.seconds);
  };
  const auto start = std::chrono::steady_clock::now();
  JobResult result;
  if (!resumeAndRun(islands, options, interrupted, progress, "optimize", first, messages, result)) {
    return cli::exitFailed;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // This success doesn't reach the exit status: runRank replaces it with rank 0's.
  if (!first) return cli::exitSuccess;
  const int status =
      reporter.finish(searchResult(definition.problem, result.end,
                                   result.hasBest ? result.point : std::vector<double>{},
                                   result.evaluations, seconds),
                      results);
  // The result is reported even when a checkpoint couldn't be written; the status then tells of
  // the failure.
  return result.checkpointError.empty() ? status : cli::exitFailed;
}

}  // namespace

// The file's path only picks the case and isn't put into the name, so a renamed problem file with
// the same definition still fits its checkpoint.
std::string runProblemName(const std::string& problemFile, const ProblemDefinition& definition) {
  // Checkpoints name the mission by word, as they always have.
  return problemFile.empty() ? "mission" : "problem-" + problemFingerprint(definition);
}

// job.run holds what a resumed run must share with the one that wrote the checkpoint.
// maxEvaluations, target and seconds aren't set here; runJob adds them.
IslandJobSettings islandJobSettings(const std::string& problem, std::uint64_t seed, int islands,
                                    const IslandOptions& options) {
  IslandJobSettings job;
  job.run.problem = problem;
  job.run.seed = seed;
  job.run.islands = islands;
  job.run.exchangeEvery = options.exchangeEvery;
  parseTopology(options.topology, job.run.topology);
  if (!options.checkpoint.empty()) {
    // The path is copied into the closure, which then doesn't depend on options. A failed write
    // becomes a std::runtime_error, the kind that resumeAndRun can turn into a message.
    job.saveCheckpoint = [path = options.checkpoint](const std::string& text) {
      std::string problem;
      if (!cli::replaceFile(path, text, problem)) {
        throw std::runtime_error("cannot write the checkpoint " + path + ": " + problem);
      }
    };
  }
  job.checkpointEvery = options.checkpointEvery;
  return job;
}

bool resumeAndRun(IslandJob& job, const IslandOptions& options,
                  const std::atomic<bool>& interrupted,
                  const std::function<void(const JobProgress&)>& progress,
                  const std::string& command, bool first, std::ostream& messages,
                  JobResult& result) {
  const auto warn = [&](const std::string& why) {
    messages << "varnoke " << command << ": " << why << '\n';
  };
  // resume has to come before run, which goes on from the loaded state. Only std::runtime_error is
  // handled, as an error that the ranks meet alike, so one of them prints it; others, such as
  // std::bad_alloc, go on to runAsIslands and end the job.
  try {
    if (!options.resume.empty()) job.resume(options.resume);
    result = job.run(interrupted, progress, warn);
  } catch (const std::runtime_error& error) {
    if (first) warn(error.what());
    return false;
  }
  return true;
}

int runAsIslands(const std::string& command, unsigned threads, std::ostream& messages,
                 const IslandBody& body) {
  // The job's errors reach every rank alike (the body returns them as its
  // status); what is thrown here escaped that on one rank, whose peers may
  // wait for it in a collective for ever: end them all.
  std::string failure = "an unknown error";
  // std::bad_alloc is caught before its base std::exception, which would otherwise take it and
  // give the library's own text.
  try {
    return runRank(command, threads, messages, body);
  } catch (const std::bad_alloc&) {
    failure = "out of memory";
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
  }
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  // Written by the rank that failed, whichever it is, and flushed now because MPI_Abort ends the
  // process without unwinding.
  messages << "varnoke " << command << ": rank " << rank << ": " << failure << '\n' << std::flush;
  MPI_Abort(MPI_COMM_WORLD, cli::exitFailed);
  return cli::exitFailed;
}

int runIslands(const OptimizeRequest& request, const ProblemDefinition& definition,
               const IslandOptions& options, std::ostream& results, std::ostream& messages) {
  // The lambda holds references to the arguments; it runs within this call, so they outlive it.
  return runAsIslands("optimize", request.threads, messages,
                      [&](const IslandRank& rank, const std::atomic<bool>& interrupted) {
                        return runJob(request, definition, options, rank, interrupted, results,
                                      messages);
                      });
}

}  // namespace varnoke::optimize
