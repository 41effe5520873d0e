#include "varnoke/islands/island_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "testsupport/mpi_ranks.h"
#include "varnoke/islands/schedule.h"

namespace {

using varnoke::Island;
using varnoke::IslandJob;
using varnoke::IslandJobSettings;
using varnoke::JobResult;
using varnoke::StopReason;
using varnoke::testsupport::rank;
using varnoke::testsupport::ranks;

// The bowl (x0 - 0.05)^2 + (x1 - 0.5)^2 on the unit square, minimum 0 at
// (0.05, 0.5).
double bowl(double x0, double x1) { return (x0 - 0.05) * (x0 - 0.05) + (x1 - 0.5) * (x1 - 0.5); }

// An island of random search in its own stripe of the square: island r of
// n draws x0 in [r/n, (r+1)/n) only, so that island 0 alone can come close
// to the minimum; the others can only take it in. Ten points a step. It
// raises `interrupt` once it has made interruptAt evaluations (0: never).
class StripeIsland : public Island {
 public:
  StripeIsland(std::uint64_t seed, int island, int islands, std::atomic<bool>* interrupt,
               std::uint64_t interruptAt)
      : state_(seed),
        low_(static_cast<double>(island) / islands),
        width_(1.0 / islands),
        interrupt_(interrupt),
        interruptAt_(interruptAt) {}

  std::size_t dimension() const override { return 2; }

  std::uint64_t step(std::uint64_t maxEvaluations) override {
    const std::uint64_t count = std::min<std::uint64_t>(10, maxEvaluations);
    for (std::uint64_t k = 0; k < count; ++k) {
      const double x0 = low_ + width_ * uniform();
      const double x1 = uniform();
      const double value = bowl(x0, x1);
      if (!hasBest_ || value < best_) {
        hasBest_ = true;
        best_ = value;
        point_ = {x0, x1};
      }
    }
    evaluations_ += count;
    if (interruptAt_ != 0 && evaluations_ >= interruptAt_) *interrupt_ = true;
    return count;
  }

  std::uint64_t evaluations() const override { return evaluations_; }
  bool hasBest() const override { return hasBest_; }
  double bestValue() const override { return best_; }
  const std::vector<double>& bestPoint() const override { return point_; }

  void inject(const std::vector<double>& point, double value) override {
    ++injected_;
    if (!hasBest_ || value < best_) {
      hasBest_ = true;
      best_ = value;
      point_ = point;
    }
  }

  std::string state() const override {
    std::ostringstream text;
    text << "stripe " << state_ << ' ' << evaluations_ << ' ' << hasBest_ << ' ' << bits(best_)
         << ' ' << bits(point_[0]) << ' ' << bits(point_[1]);
    return text.str();
  }

  std::size_t largestStateSize() const override { return 200; }

  void restore(const std::string& state) override {
    std::istringstream text(state);
    std::string word;
    std::uint64_t b = 0, p0 = 0, p1 = 0;
    text >> word >> state_ >> evaluations_ >> hasBest_ >> b >> p0 >> p1;
    if (!text || word != "stripe") throw std::runtime_error("not a stripe island's state");
    best_ = fromBits(b);
    point_ = {fromBits(p0), fromBits(p1)};
  }

  int injected() const { return injected_; }

 private:
  static std::uint64_t bits(double x) {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
  }
  static double fromBits(std::uint64_t b) {
    double x = 0.0;
    std::memcpy(&x, &b, sizeof x);
    return x;
  }
  // SplitMix64: a generator whose whole state is one number.
  double uniform() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
  }

  std::uint64_t state_;
  double low_, width_;
  std::atomic<bool>* interrupt_;
  std::uint64_t interruptAt_;
  std::uint64_t evaluations_ = 0;
  bool hasBest_ = false;
  double best_ = 0.0;
  std::vector<double> point_{0.0, 0.0};
  int injected_ = 0;
};

// A job's settings on the world's ranks.
IslandJobSettings settings(std::uint64_t seed, std::uint64_t budget, std::uint64_t every,
                           varnoke::Topology topology = varnoke::Topology::ring) {
  IslandJobSettings s;
  s.run.problem = "bowl";
  s.run.seed = seed;
  s.run.islands = ranks();
  s.run.exchangeEvery = every;
  s.run.topology = topology;
  s.maxEvaluations = budget;
  return s;
}

// What one island ended with, and the job's result.
struct Outcome {
  JobResult result;
  double islandBest = 0.0;
  std::uint64_t islandEvaluations = 0;
  int injected = 0;
};

std::atomic<bool> interrupted{false};

Outcome runJob(const IslandJobSettings& s, std::uint64_t interruptAt = 0, int interruptRank = -1,
               const std::string& resumeFrom = "") {
  interrupted = false;
  StripeIsland island(varnoke::islandSeed(s.run.seed, rank()), rank(), ranks(), &interrupted,
                      rank() == interruptRank ? interruptAt : 0);
  IslandJob job(MPI_COMM_WORLD, island, s);
  if (!resumeFrom.empty()) job.resume(resumeFrom);
  Outcome outcome;
  outcome.result = job.run(
      interrupted, [](const varnoke::JobProgress&) {}, [](const std::string&) {});
  outcome.islandBest = island.bestValue();
  outcome.islandEvaluations = island.evaluations();
  outcome.injected = island.injected();
  return outcome;
}

// The largest of one value over all ranks.
double largest(double value) {
  double all = 0.0;
  MPI_Allreduce(&value, &all, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD);
  return all;
}

// A file name of the test's own, the same on every rank: in the working
// folder (the build tree's), since /tmp is shared by every build's tests
// that run at once.
std::string scratch(const std::string& name) { return "islands_job_test_" + name; }

void writeText(const std::string& path, const std::string& text) {
  if (rank() == 0) std::ofstream(path, std::ios::binary) << text;
  MPI_Barrier(MPI_COMM_WORLD);
}

// Saves checkpoints to a file, as the optimize command does (without its
// temporary file: these tests stop nothing half-way).
std::function<void(const std::string&)> saveTo(const std::string& path) {
  return [path](const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
  };
}

std::string readText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(IslandJob, RunsOnSeveralRanks) { EXPECT_GE(ranks(), 3); }

TEST(IslandJob, SpendsTheTotalBudgetExactly) {
  // 1003 evaluations over three islands: 335, 334, 334, the last step of
  // each cut short.
  const Outcome o = runJob(settings(1, 1003, 100));
  EXPECT_EQ(o.result.end, StopReason::budget);
  EXPECT_EQ(o.result.evaluations, 1003u);
  EXPECT_EQ(o.islandEvaluations, varnoke::islandBudget(1003, rank(), ranks()));
}

TEST(IslandJob, SameSeedAndRanksGiveTheSameResult) {
  const Outcome first = runJob(settings(7, 3000, 200));
  const Outcome second = runJob(settings(7, 3000, 200));
  const Outcome other = runJob(settings(8, 3000, 200));
  ASSERT_TRUE(first.result.hasBest);
  EXPECT_EQ(std::memcmp(&first.result.value, &second.result.value, sizeof(double)), 0);
  EXPECT_EQ(first.result.point, second.result.point);
  EXPECT_NE(first.result.value, other.result.value);
}

TEST(IslandJob, MigrantsReachEveryIsland) {
  // Island 0 alone can come within 0.01 of the minimum; islands beyond the
  // first stripe stay above (1/3 - 0.05)^2 on their own.
  const double alone = (1.0 / 3.0 - 0.05) * (1.0 / 3.0 - 0.05);
  const Outcome isolated = runJob(settings(3, 3000, 1000000));
  EXPECT_EQ(isolated.injected, 0);
  if (rank() == 0) {
    EXPECT_LT(isolated.islandBest, 0.01);
  } else {
    EXPECT_GE(isolated.islandBest, alone);
  }
  for (varnoke::Topology topology : {varnoke::Topology::ring, varnoke::Topology::full}) {
    SCOPED_TRACE(varnoke::topologyName(topology));
    const Outcome joined = runJob(settings(3, 3000, 100, topology));
    // Every island's best came from island 0, so every island holds the
    // job's best, and the job's best is island 0's alone.
    EXPECT_EQ(largest(joined.islandBest), joined.result.value);
    EXPECT_EQ(joined.result.value, isolated.result.value);
    EXPECT_GT(joined.injected, 0);
  }
}

TEST(IslandJob, AnInterruptOnOneRankStopsAllInTheSameStep) {
  const Outcome o = runJob(settings(1, 100000, 100), 500, 2);
  EXPECT_EQ(o.result.end, StopReason::interrupted);
  // Ten evaluations a step: the 50th step raised it, and no island took
  // another.
  EXPECT_EQ(o.islandEvaluations, 500u);
  EXPECT_EQ(o.result.evaluations, 500u * static_cast<unsigned>(ranks()));
}

TEST(IslandJob, StopsAtTheTargetAndTheTimeLimit) {
  IslandJobSettings s = settings(1, 1000000, 100);
  s.target = 0.01;
  const Outcome atTarget = runJob(s);
  EXPECT_EQ(atTarget.result.end, StopReason::target);
  EXPECT_LE(atTarget.result.value, 0.01);
  EXPECT_LT(atTarget.result.evaluations, 1000000u);

  s.target = -1.0;
  s.seconds = 0.0;
  const Outcome timed = runJob(s);
  EXPECT_EQ(timed.result.end, StopReason::time);
  EXPECT_EQ(timed.islandEvaluations, 10u);
}

TEST(IslandJob, ResumedFromItsCheckpointEndsAsWithoutTheStop) {
  const Outcome whole = runJob(settings(5, 4000, 300));
  for (int stopRank = 0; stopRank < ranks(); ++stopRank) {
    SCOPED_TRACE("stopped on rank " + std::to_string(stopRank));
    IslandJobSettings s = settings(5, 4000, 300);
    const std::string path = scratch("resume.checkpoint");
    s.saveCheckpoint = saveTo(path);
    const Outcome stopped = runJob(s, 450 + 100 * static_cast<unsigned>(stopRank), stopRank);
    ASSERT_EQ(stopped.result.end, StopReason::interrupted);
    const Outcome resumed = runJob(s, 0, -1, path);
    EXPECT_EQ(resumed.result.end, StopReason::budget);
    EXPECT_EQ(resumed.result.evaluations, 4000u);
    EXPECT_EQ(std::memcmp(&resumed.result.value, &whole.result.value, sizeof(double)), 0);
    EXPECT_EQ(resumed.result.point, whole.result.point);
    EXPECT_EQ(resumed.islandBest, whole.islandBest);
  }
}

TEST(IslandJob, WritesACheckpointOnSchedule) {
  IslandJobSettings s = settings(5, 600, 100);
  const std::string path = scratch("schedule.checkpoint");
  s.saveCheckpoint = saveTo(path);
  s.checkpointEvery = 0.0;
  std::string mid;
  StripeIsland island(varnoke::islandSeed(5, rank()), rank(), ranks(), &interrupted, 0);
  IslandJob job(MPI_COMM_WORLD, island, s);
  interrupted = false;
  // After the 10th step the file holds the state after the 9th (it is
  // written after the progress of a step).
  job.run(
      interrupted,
      [&](const varnoke::JobProgress& p) {
        if (p.evaluations == 100u * static_cast<unsigned>(ranks())) mid = readText(path);
      },
      [](const std::string&) {});
  if (rank() == 0) {
    const std::vector<std::string> states = varnoke::readCheckpoint(mid, s.run);
    ASSERT_EQ(states.size(), static_cast<std::size_t>(ranks()));
    EXPECT_NE(states[0].find(" 90 "), std::string::npos) << states[0];
  }
}

// Runs a part of a job on every rank and returns the message of the
// std::runtime_error every rank got (empty when none), checking that all
// got the same one.
std::string messageOnEveryRank(const std::function<void()>& part) {
  std::string message;
  try {
    part();
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  const std::string first = [&] {
    int length = static_cast<int>(message.size());
    MPI_Bcast(&length, 1, MPI_INT, 0, MPI_COMM_WORLD);
    std::string text = message;
    text.resize(static_cast<std::size_t>(length));
    MPI_Bcast(&text[0], length, MPI_CHAR, 0, MPI_COMM_WORLD);
    return text;
  }();
  EXPECT_EQ(message, first);
  return message;
}

// Saves the checkpoint of the job of settings(seed, 4000, 300) that stops at
// once, as scratch(name); gives that path.
std::string checkpointStoppedAtOnce(std::uint64_t seed, const std::string& name) {
  IslandJobSettings s = settings(seed, 4000, 300);
  const std::string path = scratch(name);
  s.saveCheckpoint = saveTo(path);
  s.seconds = 0.0;
  runJob(s);
  return path;
}

// Runs resume on a file and returns the message every rank got.
std::string resumeMessage(const std::string& path) {
  StripeIsland island(1, rank(), ranks(), &interrupted, 0);
  IslandJob job(MPI_COMM_WORLD, island, settings(5, 4000, 300));
  return messageOnEveryRank([&] { job.resume(path); });
}

TEST(IslandJob, RejectsAMalformedOrForeignCheckpointOnEveryRank) {
  const std::string goodPath = checkpointStoppedAtOnce(5, "good.checkpoint");
  const std::string good = readText(goodPath);
  const std::string foreignPath = checkpointStoppedAtOnce(6, "foreign.checkpoint");

  // A state that its island refuses, in a checkpoint whose checksum holds.
  std::string badIsland = good.substr(0, good.rfind("checksum "));
  const std::size_t at = badIsland.find("stripe", badIsland.find("island 1 "));
  badIsland.replace(at, 6, "stripy");
  badIsland = varnoke::withChecksum(badIsland);

  const std::string path = scratch("bad.checkpoint");
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"empty", "", "is not a varnoke checkpoint"},
      {"result line", "1.5 2.5 3.5\n", "is not a varnoke checkpoint"},
      {"cut short", good.substr(0, good.size() / 2), "is damaged or cut short"},
      {"another version", "varnoke-islands-checkpoint 3\n", "is a checkpoint of version 3, not 2"},
      {"damaged island", badIsland, "island 1: not a stripe island's state"},
      {"longer than any of this run", good + std::string(2000, '#'),
       "is longer than a checkpoint of this run can be ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(path, c.text);
    const std::string message = resumeMessage(path);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
  EXPECT_NE(resumeMessage(foreignPath)
                .find("was written by another run (problem bowl, "
                      "seed 6,"),
            std::string::npos);
  const std::string missing = scratch("missing.checkpoint");
  EXPECT_EQ(resumeMessage(missing), "cannot read " + missing + ": " + std::strerror(ENOENT));
  // A folder opens but cannot be read: the system says why.
  const std::string folder = scratch("folder.checkpoint");
  if (rank() == 0) mkdir(folder.c_str(), 0700);
  MPI_Barrier(MPI_COMM_WORLD);
  EXPECT_EQ(resumeMessage(folder), "cannot read " + folder + ": " + std::strerror(EISDIR));
  EXPECT_EQ(resumeMessage(goodPath), "");
}

TEST(IslandJob, ACheckpointThatCannotBeSavedStopsTheJobBeforeItStarts) {
  IslandJobSettings s = settings(5, 4000, 300);
  const std::string path = scratch("no-such-folder/job.checkpoint");
  s.saveCheckpoint = saveTo(path);
  StripeIsland island(1, rank(), ranks(), &interrupted, 0);
  IslandJob job(MPI_COMM_WORLD, island, s);
  std::string message;
  try {
    job.run(
        interrupted, [](const varnoke::JobProgress&) {}, [](const std::string&) {});
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "cannot write " + path);
  EXPECT_EQ(island.evaluations(), 0u);
}

// Where a FailingIsland fails, on one rank only.
enum class FailingPart { restore, step, state };

// A stripe island that fails on one rank as a process can, anywhere: out
// of memory, or with an exception of a type nobody expects.
class FailingIsland : public StripeIsland {
 public:
  FailingIsland(FailingPart part, bool fails, std::exception_ptr exception)
      : StripeIsland(1, rank(), ranks(), &interrupted, 0),
        part_(part),
        fails_(fails),
        exception_(std::move(exception)) {}

  std::uint64_t step(std::uint64_t maxEvaluations) override {
    // The fifth step: the job is under way.
    if (fails(FailingPart::step) && evaluations() >= 40) std::rethrow_exception(exception_);
    return StripeIsland::step(maxEvaluations);
  }
  std::string state() const override {
    if (fails(FailingPart::state)) std::rethrow_exception(exception_);
    return StripeIsland::state();
  }
  void restore(const std::string& state) override {
    if (fails(FailingPart::restore)) std::rethrow_exception(exception_);
    StripeIsland::restore(state);
  }

 private:
  bool fails(FailingPart part) const { return fails_ && part == part_; }

  FailingPart part_;
  bool fails_;
  std::exception_ptr exception_;
};

// A rank that fails alone, whatever it throws, ends the job on every rank
// with its message instead of leaving the others in a collective for ever.
TEST(IslandJob, AFailureOnOneRankEndsTheJobOnEveryRankWithItsMessage) {
  const std::string path = checkpointStoppedAtOnce(5, "failing.checkpoint");
  IslandJobSettings s = settings(5, 4000, 300);
  s.saveCheckpoint = saveTo(scratch("failing-run.checkpoint"));
  const struct {
    const char* name;
    FailingPart part;
    int rank;
    std::exception_ptr exception;
    std::string message;
  } cases[] = {
      {"restore out of memory", FailingPart::restore, 1, std::make_exception_ptr(std::bad_alloc()),
       "checkpoint " + path + ", island 1: out of memory"},
      {"restore, a logic error", FailingPart::restore, 2,
       std::make_exception_ptr(std::logic_error("no restore here")),
       "checkpoint " + path + ", island 2: no restore here"},
      {"step, a thrown number", FailingPart::step, 2, std::make_exception_ptr(42),
       "island 2: an unknown error"},
      {"step out of memory on the first rank", FailingPart::step, 0,
       std::make_exception_ptr(std::bad_alloc()), "island 0: out of memory"},
      {"state out of memory", FailingPart::state, 1, std::make_exception_ptr(std::bad_alloc()),
       "island 1: out of memory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FailingIsland island(c.part, rank() == c.rank, c.exception);
    IslandJob job(MPI_COMM_WORLD, island, s);
    EXPECT_EQ(messageOnEveryRank([&] {
                if (c.part == FailingPart::restore) job.resume(path);
                interrupted = false;
                job.run(
                    interrupted, [](const varnoke::JobProgress&) {}, [](const std::string&) {});
              }),
              c.message);
  }
}

}  // namespace
