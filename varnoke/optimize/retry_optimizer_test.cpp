#include "varnoke/optimize/retry_optimizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/test_functions.h"
#include "varnoke/optimize/run_until.h"
#include "varnoke/parallel/threads.h"
#include "varnoke/parallel/worker_pool.h"

namespace {

using varnoke::BatchObjective;
using varnoke::Box;
using varnoke::Found;
using varnoke::RetryOptimizer;
using varnoke::RetrySettings;
using varnoke::runUntil;
using varnoke::StopConditions;
using varnoke::StopReason;
namespace tf = varnoke::testfunctions;

const std::vector<double> rastriginShift{1.3, -2.1, 0.7, 3.9, -3.3, 2.5, -0.4, -1.7, 4.2, 0.1};

// An objective split over threads the way a batch evaluator splits it.
BatchObjective onThreads(BatchObjective objective, unsigned threads) {
  return [objective, threads](const double* points, std::size_t count, double* objectives) {
    const std::size_t n = 10;
    varnoke::forEachShare(count, threads, 1, [&](std::size_t begin, std::size_t end) {
      objective(points + begin * n, end - begin, objectives + begin);
    });
  };
}

std::string stateOf(const RetryOptimizer& optimizer) {
  std::ostringstream text;
  optimizer.write(text);
  return text.str();
}

RetrySettings withSeed(std::uint64_t seed, unsigned threads = 1) {
  RetrySettings settings;
  settings.seed = seed;
  settings.threads = threads;
  return settings;
}

// The minimum of this sum of squares lies outside the box beyond every
// upper bound, so the best point of the box is its upper corner; the mix
// of widths checks the scaling to box fractions.
TEST(RetryOptimizer, EvaluatesOnlyInsideTheBoxAndReachesItsBoundsExactly) {
  const Box box{{-1.0, 0.0, 1460.0, -3.141592653589793, 0.01},
                {1.0, 1e-3, 1825.0, 3.141592653589793, 0.9}};
  std::size_t outside = 0;
  const BatchObjective objective = [&](const double* points, std::size_t count,
                                       double* objectives) {
    for (std::size_t j = 0; j < count; ++j) {
      double sum = 0.0;
      for (std::size_t i = 0; i < 5; ++i) {
        const double x = points[j * 5 + i];
        if (!(x >= box.lower[i] && x <= box.upper[i])) ++outside;
        const double beyond = (x - box.upper[i] - 1.0) / (box.upper[i] - box.lower[i]);
        sum += beyond * beyond;
      }
      objectives[j] = sum;
    }
  };
  RetryOptimizer optimizer(box, withSeed(3));
  StopConditions stop;
  stop.maxEvaluations = 200000;
  runUntil(optimizer, objective, stop);
  EXPECT_EQ(outside, 0u);
  EXPECT_EQ(optimizer.bestPoint(), box.upper);
}

TEST(RetryOptimizer, BestNeverGetsWorse) {
  RetryOptimizer optimizer(tf::cube(10, -5.12, 5.12), withSeed(5));
  const BatchObjective objective = tf::shiftedRastrigin(rastriginShift);
  double previous = std::numeric_limits<double>::infinity();
  std::uint64_t previousEvaluation = 0;
  for (int step = 0; step < 300; ++step) {
    for (const Found& found : optimizer.step(objective)) {
      EXPECT_LT(found.value, previous);
      EXPECT_GT(found.evaluation, previousEvaluation);
      EXPECT_LE(found.evaluation, optimizer.evaluations());
      previous = found.value;
      previousEvaluation = found.evaluation;
    }
    EXPECT_EQ(optimizer.bestValue(), previous);
  }
  // The best point is the point with the best value.
  double value = 0.0;
  objective(optimizer.bestPoint().data(), 1, &value);
  EXPECT_EQ(value, optimizer.bestValue());
}

// NaN values never become the best; a run whose values are all NaN ends
// without harm.
TEST(RetryOptimizer, IgnoresNaNValues) {
  const BatchObjective objective = [](const double* points, std::size_t count, double* objectives) {
    for (std::size_t j = 0; j < count; ++j) {
      const double x = points[j * 2];
      objectives[j] = x > 0.5 ? std::numeric_limits<double>::quiet_NaN() : -x - points[j * 2 + 1];
    }
  };
  RetryOptimizer optimizer(tf::cube(2, 0.0, 1.0), withSeed(1));
  StopConditions stop;
  stop.maxEvaluations = 100000;
  runUntil(optimizer, objective, stop);
  ASSERT_TRUE(optimizer.hasBest());
  EXPECT_FALSE(std::isnan(optimizer.bestValue()));
  EXPECT_LE(optimizer.bestPoint()[0], 0.5);
  EXPECT_NEAR(optimizer.bestValue(), -1.5, 1e-9);
}

// Both ways the runs are laid out: few runs of growing populations (a
// budget of a few long runs, planned by runUntil) and 32 runs of one
// population (the default plan, stepped by hand).
TEST(RetryOptimizer, OneSeedGivesOneResultOnAnyNumberOfThreads) {
  for (const bool planned : {true, false}) {
    SCOPED_TRACE(planned ? "budget of 150001 planned" : "default plan");
    const auto finalState = [planned](std::uint64_t seed, unsigned threads) {
      RetryOptimizer optimizer(tf::cube(10, -5.12, 5.12), withSeed(seed, threads));
      const BatchObjective objective = onThreads(tf::shiftedRastrigin(rastriginShift), threads);
      if (planned) {
        StopConditions stop;
        stop.maxEvaluations = 150001;
        runUntil(optimizer, objective, stop);
      } else {
        for (int step = 0; step < 150; ++step) optimizer.step(objective);
      }
      return stateOf(optimizer);
    };
    const std::string one = finalState(11, 1);
    EXPECT_EQ(finalState(11, 2), one);
    EXPECT_EQ(finalState(11, 5), one);
    EXPECT_NE(finalState(12, 1), one);  // another seed takes another path
  }
}

// The optimiser's own work and an objective that spreads its batches over
// the same pool take turns on its threads: the state after a budget that
// ends inside a step is the one that a single thread reaches.
TEST(RetryOptimizer, SharesItsThreadsWithTheObjective) {
  const auto finalState = [](unsigned threads) {
    const auto workers = std::make_shared<varnoke::WorkerPool>(threads);
    RetryOptimizer optimizer(tf::cube(10, -5.12, 5.12), withSeed(11), workers);
    const BatchObjective rastrigin = tf::shiftedRastrigin(rastriginShift);
    const BatchObjective objective = [&](const double* points, std::size_t count,
                                         double* objectives) {
      workers->forEach(count, [&](std::size_t, std::size_t j) {
        rastrigin(points + j * rastriginShift.size(), 1, objectives + j);
      });
    };
    StopConditions stop;
    stop.maxEvaluations = 150001;
    runUntil(optimizer, objective, stop);
    return stateOf(optimizer);
  };
  EXPECT_EQ(finalState(4), finalState(1));
}

// The budget is exact even when it ends inside a step, and the objective
// sees exactly that many points.
TEST(RunUntil, SpendsTheEvaluationBudgetExactly) {
  for (std::uint64_t budget : {1ull, 991ull, 992ull, 12345ull}) {
    std::uint64_t seen = 0;
    const BatchObjective sphere = [&](const double* points, std::size_t count, double* objectives) {
      seen += count;
      tf::rosenbrock(3)(points, count, objectives);
    };
    RetryOptimizer optimizer(tf::cube(3, -2.0, 2.0), withSeed(2));
    StopConditions stop;
    stop.maxEvaluations = budget;
    EXPECT_EQ(runUntil(optimizer, sphere, stop), StopReason::budget);
    EXPECT_EQ(optimizer.evaluations(), budget);
    EXPECT_EQ(seen, budget);
  }
}

TEST(RunUntil, StopsAtTheTarget) {
  RetryOptimizer optimizer(tf::cube(10, -5.0, 10.0), withSeed(4));
  StopConditions stop;
  stop.maxEvaluations = 5000000;
  stop.target = 1e-3;
  std::uint64_t stepsAfterTarget = 0;
  varnoke::RunObservers observers;
  observers.stepped = [&](const RetryOptimizer& o, double) {
    if (o.bestValue() <= stop.target) ++stepsAfterTarget;
  };
  EXPECT_EQ(runUntil(optimizer, tf::rosenbrock(10), stop, observers), StopReason::target);
  EXPECT_LE(optimizer.bestValue(), 1e-3);
  EXPECT_EQ(stepsAfterTarget, 1u);
}

TEST(RunUntil, StopsAtTheTimeLimit) {
  // About 20 ms per step.
  const BatchObjective slow = [](const double* points, std::size_t count, double* objectives) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    tf::rosenbrock(4)(points, count, objectives);
  };
  RetryOptimizer optimizer(tf::cube(4, -2.0, 2.0), withSeed(6));
  StopConditions stop;
  stop.seconds = 0.3;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(runUntil(optimizer, slow, stop), StopReason::time);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.3);
  EXPECT_LT(seconds, 3.0);  // one step past the limit, with room for a loaded machine
  EXPECT_GT(optimizer.evaluations(), 0u);
  // The budget planned is what the rate so far promised for the time left,
  // which at the end is none: the evaluations made.
  EXPECT_EQ(optimizer.plannedBudget(), optimizer.evaluations());
}

TEST(RunUntil, StopsWhenInterrupted) {
  std::atomic<bool> interrupt{false};
  int calls = 0;
  const BatchObjective objective = [&](const double* points, std::size_t count,
                                       double* objectives) {
    if (++calls == 3) interrupt = true;
    tf::rosenbrock(4)(points, count, objectives);
  };
  RetryOptimizer optimizer(tf::cube(4, -2.0, 2.0), withSeed(6));
  StopConditions stop;
  stop.interrupt = &interrupt;
  EXPECT_EQ(runUntil(optimizer, objective, stop), StopReason::interrupted);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(optimizer.evaluations(), 3 * optimizer.stepSize());
}

// A limit already reached ends the run before its first evaluation: 0
// means none left, never no limit.
TEST(RunUntil, ALimitAlreadyReachedEndsTheRunBeforeAnyStep) {
  const struct {
    const char* name;
    std::uint64_t maxEvaluations;
    double seconds;
    StopReason reason;
  } cases[] = {
      {"no evaluations", 0, std::numeric_limits<double>::infinity(), StopReason::budget},
      {"no time", UINT64_MAX, 0.0, StopReason::time},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RetryOptimizer optimizer(tf::cube(2, 0.0, 1.0), withSeed(1));
    StopConditions stop;
    stop.maxEvaluations = c.maxEvaluations;
    stop.seconds = c.seconds;
    EXPECT_EQ(runUntil(optimizer, tf::rosenbrock(2), stop), c.reason);
    EXPECT_EQ(optimizer.evaluations(), 0u);
  }
}

TEST(RunUntil, RefusesARunThatCannotEnd) {
  RetryOptimizer optimizer(tf::cube(2, 0.0, 1.0), withSeed(1));
  EXPECT_THROW(runUntil(optimizer, tf::rosenbrock(2), StopConditions{}), std::invalid_argument);
}

// The same optimiser, with its default settings, finds the known minima of
// standard test functions within a stated budget, for several seeds: 10
// million evaluations for Rastrigin's grid of local minima, 3 million for
// Rosenbrock's valley.
TEST(RetryOptimizer, FindsTheMinimaOfStandardTestFunctions) {
  struct Case {
    const char* name;
    Box box;
    BatchObjective objective;
    std::vector<double> minimum;
    std::uint64_t budget;
  };
  const Case cases[] = {
      {"shifted 10-D Rastrigin", tf::cube(10, -5.12, 5.12), tf::shiftedRastrigin(rastriginShift),
       rastriginShift, 10000000},
      {"10-D Rosenbrock", tf::cube(10, -5.0, 10.0), tf::rosenbrock(10),
       std::vector<double>(10, 1.0), 3000000},
  };
  for (const Case& c : cases) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      RetryOptimizer optimizer(c.box, withSeed(seed, 2));
      StopConditions stop;
      stop.maxEvaluations = c.budget;
      stop.target = 1e-8;
      EXPECT_EQ(runUntil(optimizer, c.objective, stop), StopReason::target);
      for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(optimizer.bestPoint()[i], c.minimum[i], 1e-3) << "entry " << i;
      }
    }
  }
}

// On a budget of 10,000 evaluations per dimension the runs are few and
// long enough to learn an ill-conditioned problem's scales: runs of a
// schedule fixed for tens of millions would not even have ended.
TEST(RetryOptimizer, SolvesAnIllConditionedProblemOnASmallBudget) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RetryOptimizer optimizer(tf::cube(10, -5.12, 5.12), withSeed(seed));
    StopConditions stop;
    stop.maxEvaluations = 100000;
    stop.target = 1e-8;
    EXPECT_EQ(runUntil(optimizer, tf::shiftedEllipsoid(rastriginShift), stop), StopReason::target);
  }
}

// A state written between steps and read into another optimiser continues
// exactly as the uninterrupted one does: with the default plan (32 runs of
// one population) and with a budget of a few long runs (runs of growing
// populations, DE and CMA-ES alternating).
TEST(RetryOptimizerState, ResumesExactly) {
  const BatchObjective objective = tf::shiftedRastrigin(rastriginShift);
  for (const std::uint64_t budget : {std::uint64_t{0}, std::uint64_t{1000000}}) {
    SCOPED_TRACE("budget " + std::to_string(budget));
    RetrySettings settings = withSeed(8);
    settings.budget = budget;
    RetryOptimizer whole(tf::cube(10, -5.12, 5.12), settings);
    for (int step = 0; step < 200; ++step) whole.step(objective);

    RetryOptimizer first(tf::cube(10, -5.12, 5.12), settings);
    for (int step = 0; step < 120; ++step) first.step(objective);
    std::istringstream saved(stateOf(first));
    RetrySettings another = settings;  // the state's seed replaces it
    another.seed = 99;
    RetryOptimizer resumed(tf::cube(10, -5.12, 5.12), another);
    resumed.read(saved);
    EXPECT_EQ(stateOf(resumed), stateOf(first));
    for (int step = 120; step < 200; ++step) resumed.step(objective);
    EXPECT_EQ(stateOf(resumed), stateOf(whole));
    EXPECT_EQ(resumed.bestValue(), whole.bestValue());
  }
}

// The state with the line before its first run (the number of runs)
// replaced, or the first run's population.
std::string withRunCount(const std::string& state, const std::string& count) {
  const std::size_t run = state.find("\nrun ");
  const std::size_t line = state.rfind('\n', run - 1);
  EXPECT_NE(run, std::string::npos);
  return state.substr(0, line + 1) + count + state.substr(run);
}

std::string withFirstPopulation(const std::string& state, const std::string& population) {
  const std::size_t run = state.find("\nrun ") + 5;
  const std::size_t start = state.find(' ', run) + 1;
  const std::size_t end = state.find(' ', start);
  return state.substr(0, start) + population + state.substr(end);
}

// The state with its best value (the last word of the counters' line,
// after the seven fractions of the settings) replaced.
std::string withBestValue(const std::string& state, const std::string& value) {
  const std::size_t counters = state.find('\n', state.find("\n7 ") + 1) + 1;
  const std::size_t end = state.find('\n', counters);
  const std::size_t last = state.rfind(' ', end) + 1;
  return state.substr(0, last) + value + state.substr(end);
}

// The state with the value of the pool's first entry (the first word of
// the line after the pool's) replaced.
std::string withFirstPoolValue(const std::string& state, const std::string& value) {
  const std::size_t entry = state.find('\n', state.find("\npool ") + 1) + 1;
  return state.substr(0, entry) + value + state.substr(state.find(' ', entry));
}

TEST(RetryOptimizerState, RejectsWhatIsNotAStateOfItsDimension) {
  RetryOptimizer optimizer(tf::cube(10, -5.12, 5.12), withSeed(8));
  optimizer.step(tf::shiftedRastrigin(rastriginShift));
  const std::string good = stateOf(optimizer);
  RetryOptimizer threeD(tf::cube(3, -1.0, 1.0), withSeed(1));
  const std::string otherDimension = stateOf(threeD);
  const std::string cases[] = {
      "",
      "hello world\n",
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 5),
      otherDimension,
      "varnoke-optimizer-state 1" + good.substr(good.find(' ', 24)),  // the earlier version
      // Counts that claim more than the text holds: a million runs, or a
      // run of 2^40 candidates, where the run holds 31; each would have
      // been gigabytes or terabytes of work arrays.
      withRunCount(good, "1000000"),
      withFirstPopulation(good, "1099511627776"),
      // A best point whose value is NaN: a run resumed from it would
      // never find a best; a pool entry of NaN, which the pool never takes.
      withBestValue(good, "7ff8000000000000"),
      withFirstPoolValue(good, "7ff8000000000000"),
  };
  for (const std::string& text : cases) {
    std::istringstream in(text);
    RetryOptimizer target(tf::cube(10, -5.12, 5.12), withSeed(8));
    const std::string before = stateOf(target);
    EXPECT_THROW(target.read(in), std::runtime_error) << text.substr(0, 40);
    EXPECT_EQ(stateOf(target), before);  // a failed read changes nothing
  }
}

// A budget of few long runs and a small pool, so that the pool fills and
// runs of several populations pass through both phases within a few
// hundred steps.
TEST(RetryOptimizerState, NoStateIsLongerThanTheLargestSize) {
  RetrySettings settings = withSeed(3);
  settings.budget = 1000000;
  settings.poolCapacity = 8;
  RetryOptimizer optimizer(tf::cube(10, -5.12, 5.12), settings);
  const BatchObjective objective = tf::shiftedRastrigin(rastriginShift);
  std::size_t longest = 0;
  for (int step = 0; step < 400; ++step) {
    optimizer.step(objective);
    longest = std::max(longest, stateOf(optimizer).size());
  }
  EXPECT_EQ(optimizer.pool().size(), 8u);
  EXPECT_LE(longest, optimizer.largestStateSize());
}

TEST(RetryOptimizer, TakesInjectedCandidates) {
  RetryOptimizer optimizer(tf::cube(10, -5.0, 10.0), withSeed(1));
  optimizer.step(tf::rosenbrock(10));
  const std::vector<double> ones(10, 1.0);
  optimizer.inject(ones, 0.0);
  EXPECT_EQ(optimizer.bestValue(), 0.0);
  EXPECT_EQ(optimizer.bestPoint(), ones);
  ASSERT_GE(optimizer.pool().size(), 1u);
  EXPECT_EQ(optimizer.pool()[0].value, 0.0);
  // A point outside the box is clipped into it.
  std::vector<double> outside(10, 20.0);
  optimizer.inject(outside, -1.0);
  EXPECT_EQ(optimizer.bestPoint(), std::vector<double>(10, 10.0));
  EXPECT_THROW(optimizer.inject(std::vector<double>(3, 1.0), 0.0), std::invalid_argument);
}

TEST(RetryOptimizer, RefusesAMalformedBoxOrSettings) {
  const double inf = std::numeric_limits<double>::infinity();
  const Box boxes[] = {
      {{}, {}},       {{0.0, 0.0}, {1.0}}, {{0.0}, {0.0}},
      {{1.0}, {0.0}}, {{-inf}, {0.0}},     {{std::nan("")}, {1.0}},
  };
  for (const Box& box : boxes) {
    EXPECT_THROW(RetryOptimizer(box, RetrySettings{}), std::invalid_argument);
  }
  RetrySettings overShare;
  overShare.crossingShare = 1.5;
  RetrySettings tinyPool;
  tinyPool.poolCapacity = 1;
  RetrySettings noSpread;
  noSpread.randomSpread = 0.0;
  for (const RetrySettings& settings : {overShare, tinyPool, noSpread}) {
    EXPECT_THROW(RetryOptimizer(tf::cube(2, 0.0, 1.0), settings), std::invalid_argument);
  }
}

}  // namespace
