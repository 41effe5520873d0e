// The island job with the retry optimiser itself, on three ranks.

#include "varnoke/islands/retry_island.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "testsupport/mpi_ranks.h"
#include "testsupport/test_functions.h"
#include "varnoke/islands/island_job.h"
#include "varnoke/islands/schedule.h"
#include "varnoke/optimize/run_until.h"

namespace {

using varnoke::BatchObjective;
using varnoke::Box;
using varnoke::IslandJob;
using varnoke::IslandJobSettings;
using varnoke::JobResult;
using varnoke::RetryIsland;
using varnoke::RetrySettings;
using varnoke::StopReason;
using varnoke::testsupport::rank;
using varnoke::testsupport::ranks;

// The scheme for an island's share of the budget, as the command plans it.
RetrySettings smallScheme(std::uint64_t seed, std::uint64_t budget) {
  RetrySettings s;
  s.seed = seed;
  s.budget = budget;
  s.threads = 1;
  return s;
}

// On the unit square: a wide bowl of values 1 and more around (0.8, 0.8)
// and, around (0.1, 0.1), a needle of radius 0.01 with values below 1
// down to 0 at its centre. A uniform draw hits the needle with
// probability pi 0.01^2 = 3.1e-4; the runs of an island of a few thousand
// evaluations draw far fewer points at random than that (each random start
// soon narrows into the bowl), so an island of ten thousand finds it only
// at times, and a search that falls into the bowl stays there.
void needle(const double* points, std::size_t count, double* objectives) {
  for (std::size_t j = 0; j < count; ++j) {
    const double* x = points + 2 * j;
    const double toBowl = (x[0] - 0.8) * (x[0] - 0.8) + (x[1] - 0.8) * (x[1] - 0.8);
    const double toNeedle = (x[0] - 0.1) * (x[0] - 0.1) + (x[1] - 0.1) * (x[1] - 0.1);
    objectives[j] = std::min(1.0 + toBowl, toNeedle / 1e-4);
  }
}

const Box square{{0.0, 0.0}, {1.0, 1.0}};
const double inNeedle = 0.5;

IslandJobSettings jobSettings(std::uint64_t seed, int islands, std::uint64_t budget,
                              std::uint64_t every, varnoke::Topology topology) {
  IslandJobSettings s;
  s.run.problem = "needle";
  s.run.seed = seed;
  s.run.islands = islands;
  s.run.exchangeEvery = every;
  s.run.topology = topology;
  s.maxEvaluations = budget;
  return s;
}

struct Outcome {
  JobResult result;
  double islandBest = 0.0;
};

std::atomic<bool> interrupted{false};

// A job of the retry optimiser on the needle. With interruptAt, the
// objective raises the interrupt on rank interruptRank once its island has
// evaluated that many points.
Outcome runNeedle(const IslandJobSettings& s, std::uint64_t interruptAt = 0, int interruptRank = -1,
                  const std::string& checkpoint = "", bool resume = false) {
  interrupted = false;
  std::uint64_t evaluated = 0;
  const bool raises = rank() == interruptRank;
  const BatchObjective objective = [&](const double* points, std::size_t count, double* values) {
    needle(points, count, values);
    evaluated += count;
    if (raises && evaluated >= interruptAt) interrupted = true;
  };
  RetryIsland island(
      varnoke::RetryOptimizer(
          square, smallScheme(varnoke::islandSeed(s.run.seed, rank()),
                              varnoke::islandBudget(s.maxEvaluations, rank(), s.run.islands))),
      objective);
  IslandJobSettings settings = s;
  if (!checkpoint.empty()) {
    settings.saveCheckpoint = [checkpoint](const std::string& text) {
      std::ofstream(checkpoint, std::ios::binary) << text;
    };
  }
  IslandJob job(MPI_COMM_WORLD, island, settings);
  if (resume) job.resume(checkpoint);
  Outcome o;
  o.result = job.run(
      interrupted, [](const varnoke::JobProgress&) {}, [](const std::string&) {});
  o.islandBest = island.bestValue();
  return o;
}

// How many ranks say yes.
int count(bool yes) {
  int mine = yes ? 1 : 0;
  int all = 0;
  MPI_Allreduce(&mine, &all, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
  return all;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(RetryIslands, OneIslandIsTheSingleMachineRunOfItsSeed) {
  // Each rank its own job of one island, on its own seed.
  const std::uint64_t seed = 11 + static_cast<std::uint64_t>(rank());
  const BatchObjective rosenbrock = varnoke::testfunctions::rosenbrock(4);
  const Box box = varnoke::testfunctions::cube(4, -5.0, 5.0);

  varnoke::RetryOptimizer alone(box, smallScheme(seed, 5003));
  varnoke::StopConditions stop;
  stop.maxEvaluations = 5003;
  varnoke::runUntil(alone, rosenbrock, stop);

  RetryIsland island(varnoke::RetryOptimizer(box, smallScheme(seed, 5003)), rosenbrock);
  IslandJobSettings s = jobSettings(seed, 1, 5003, 1000, varnoke::Topology::ring);
  IslandJob job(MPI_COMM_SELF, island, s);
  const JobResult result = job.run(
      interrupted, [](const varnoke::JobProgress&) {}, [](const std::string&) {});
  EXPECT_EQ(result.evaluations, 5003u);
  EXPECT_TRUE(sameBits(result.value, alone.bestValue()));
  EXPECT_EQ(result.point, alone.bestPoint());
}

TEST(RetryIslands, SameSeedAndRanksGiveTheSameResult) {
  const IslandJobSettings s = jobSettings(4, ranks(), 9000, 700, varnoke::Topology::ring);
  const Outcome first = runNeedle(s);
  const Outcome second = runNeedle(s);
  ASSERT_TRUE(first.result.hasBest);
  EXPECT_TRUE(sameBits(first.result.value, second.result.value));
  EXPECT_EQ(first.result.point, second.result.point);
  EXPECT_TRUE(sameBits(first.islandBest, second.islandBest));
}

TEST(RetryIslands, IslandsThatCannotFindTheNeedleAloneGetItByMigration) {
  // Each island spends 2K: a seed is fit when some island finds the needle
  // alone within its first K (its state at K is the same with migration,
  // none having come in yet) and some other does not within all 2K.
  const std::uint64_t k = 10000;
  const std::uint64_t total = 2 * k * static_cast<std::uint64_t>(ranks());
  const std::uint64_t never = 10 * total;
  for (varnoke::Topology topology : {varnoke::Topology::ring, varnoke::Topology::full}) {
    SCOPED_TRACE(varnoke::topologyName(topology));
    std::uint64_t seed = 1;
    for (; seed <= 40; ++seed) {
      const Outcome early = runNeedle(jobSettings(seed, ranks(), total / 2, never, topology));
      const Outcome late = runNeedle(jobSettings(seed, ranks(), total, never, topology));
      if (count(early.islandBest < inNeedle) > 0 && count(late.islandBest < inNeedle) < ranks()) {
        break;
      }
    }
    ASSERT_LE(seed, 40u) << "no seed in 1 to 40 lets some islands but not all find the needle";
    const bool foundAlone =
        runNeedle(jobSettings(seed, ranks(), total, never, topology)).islandBest < inNeedle;
    const Outcome joined = runNeedle(jobSettings(seed, ranks(), total, k, topology));
    EXPECT_EQ(count(joined.islandBest < inNeedle), ranks())
        << "seed " << seed << "; this island found it alone: " << foundAlone;
  }
}

TEST(RetryIslands, ResumedFromItsCheckpointEndsAsWithoutTheStop) {
  const IslandJobSettings s = jobSettings(6, ranks(), 12000, 900, varnoke::Topology::full);
  const Outcome whole = runNeedle(s);
  // In the working folder (the build tree's): /tmp is shared by every
  // build's tests that run at once.
  const std::string path = "retry_islands_resume.checkpoint";
  const Outcome stopped = runNeedle(s, 1700, 1, path);
  ASSERT_EQ(stopped.result.end, StopReason::interrupted);
  ASSERT_LT(stopped.result.evaluations, 12000u);
  const Outcome resumed = runNeedle(s, 0, -1, path, true);
  EXPECT_EQ(resumed.result.end, StopReason::budget);
  EXPECT_EQ(resumed.result.evaluations, 12000u);
  EXPECT_TRUE(sameBits(resumed.result.value, whole.result.value));
  EXPECT_EQ(resumed.result.point, whole.result.point);
  EXPECT_TRUE(sameBits(resumed.islandBest, whole.islandBest));
}

}  // namespace
