#pragma once

#include <mpi.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "varnoke/islands/checkpoint.h"
#include "varnoke/islands/island.h"
#include "varnoke/optimize/stop.h"

namespace varnoke {

// How an island job runs and when it stops. The limits mean what they mean
// in StopConditions (varnoke/optimize/stop.h); left at their defaults,
// they are no limit.
struct IslandJobSettings {
  RunIdentity run;                            // run.islands: the communicator's size
  std::uint64_t maxEvaluations = UINT64_MAX;  // of all islands together
  // Stop at a best this low, and after this wall time (seconds).
  double target = -std::numeric_limits<double>::infinity();
  double seconds = std::numeric_limits<double>::infinity();
  // Stores a checkpoint's text (called on the first rank only), replacing
  // the last one whole; throws std::runtime_error saying why it cannot.
  // Empty: no checkpoints.
  std::function<void(const std::string& text)> saveCheckpoint;
  double checkpointEvery = 60.0;  // seconds between checkpoints
};

// Where a job stands after a step, as the first rank sees it.
struct JobProgress {
  bool hasBest = false;
  double best = 0.0;              // over all islands
  bool improved = false;          // best lower than after the step before
  std::uint64_t evaluations = 0;  // of all islands together
  double seconds = 0.0;           // since run() began
};

// What a job found, the same on every rank.
struct JobResult {
  StopReason end = StopReason::budget;
  bool hasBest = false;
  double value = 0.0;
  std::vector<double> point;
  std::uint64_t evaluations = 0;  // of all islands together
  std::string checkpointError;    // why the last checkpoint failed; empty when saved
};

// One optimisation run as islands, one island per rank of a communicator.
// Every rank advances its island one step at a time, all ranks in lockstep;
// after each step they agree, in one reduction, on the best so far, the
// evaluations made and whether to stop, so that a stop reaches every rank
// one step after the first rank (time limit) or any rank (interrupt) sees
// it. When an island passes a multiple of the exchange interval in its own
// evaluations, every island sends its best to the islands the topology
// names, which take it in a fixed order. Nothing depends on timing or
// thread counts except where a time limit or an interrupt stops the job
// and when checkpoints are written, so a seed and a number of islands give
// one result, and a job resumed from a checkpoint ends as it would have
// without the interruption.
//
// Every member function is collective: all ranks call it, in the same
// order. An error throws std::runtime_error on every rank with the same
// message, so the ranks can end together: whatever the island throws on
// one rank while it restores, steps or gives its state (std::bad_alloc
// too, as "out of memory", and exceptions of any type) becomes such an
// error, named by its island.
class IslandJob {
 public:
  // Island budgets split the total (islandBudget); the island of a rank
  // must be of that rank's seed (islandSeed), made by the caller.
  IslandJob(MPI_Comm communicator, Island& island, IslandJobSettings settings);

  // Takes every island's state from a checkpoint file that the first rank
  // reads, no longer than largestCheckpointSize for the first island's
  // largestStateSize (the islands are alike). Throws "cannot read FILE:
  // REASON" (the system's reason), "checkpoint FILE ..." with the reason
  // (too long, or that of readCheckpoint), or
  // "checkpoint FILE, island R: ..." with the island's own restore message.
  void resume(const std::string& path);

  // Runs to the first stop: the budget spent, the best at or below the
  // target, the time limit, or `interrupted` set on any rank (by a signal
  // handler), in this order when several hold. With saveCheckpoint, a checkpoint is saved at
  // the start (its failure throws: the job has not begun), every
  // checkpointEvery seconds and at the end; a later failure is passed to
  // warn on the first rank and named in the result, and the job goes on.
  //
  // progress is called on the first rank after every step.
  JobResult run(const std::atomic<bool>& interrupted,
                const std::function<void(const JobProgress&)>& progress,
                const std::function<void(const std::string&)>& warn);

  // Collective: every island's text, in island order, on the first rank
  // (empty on the others); what a caller gathers after run(), such as
  // every island's share of a result.
  std::vector<std::string> gather(const std::string& text) const;

 private:
  void exchange();
  // Collective. Returned: on the first rank, why the checkpoint could not be
  // saved, empty when it was; throws on every rank when an island cannot
  // give its state.
  std::string writeCheckpoint();
  void gatherBest(bool& hasBest, double& value, std::vector<double>& point) const;

  MPI_Comm communicator_;
  Island& island_;
  IslandJobSettings settings_;
  int rank_ = 0;
  int size_ = 1;
  std::uint64_t budget_ = 0;  // this island's
};

}  // namespace varnoke
