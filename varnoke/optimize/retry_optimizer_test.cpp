#include "varnoke/optimize/retry_optimizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "varnoke/optimize/run_until.h"
#include "varnoke/optimize/test_functions.h"
#include "varnoke/parallel/threads.h"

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

TEST(RetryOptimizer, OneSeedGivesOneResultOnAnyNumberOfThreads) {
  std::vector<std::string> states;
  std::vector<double> bests;
  for (unsigned threads : {1u, 2u, 5u}) {
    RetryOptimizer optimizer(tf::cube(10, -5.12, 5.12), withSeed(11, threads));
    const BatchObjective objective = onThreads(tf::shiftedRastrigin(rastriginShift), threads);
    StopConditions stop;
    stop.maxEvaluations = 150001;
    runUntil(optimizer, objective, stop);
    states.push_back(stateOf(optimizer));
    bests.push_back(optimizer.bestValue());
  }
  EXPECT_EQ(states[0], states[1]);
  EXPECT_EQ(states[0], states[2]);
  // Another seed takes another path.
  RetryOptimizer other(tf::cube(10, -5.12, 5.12), withSeed(12));
  StopConditions stop;
  stop.maxEvaluations = 150001;
  runUntil(other, tf::shiftedRastrigin(rastriginShift), stop);
  EXPECT_NE(other.bestValue(), bests[0]);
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

// A state written between steps and read into another optimiser continues
// exactly as the uninterrupted one does.
TEST(RetryOptimizerState, ResumesExactly) {
  const BatchObjective objective = tf::shiftedRastrigin(rastriginShift);
  RetryOptimizer whole(tf::cube(10, -5.12, 5.12), withSeed(8));
  for (int step = 0; step < 200; ++step) whole.step(objective);

  RetryOptimizer first(tf::cube(10, -5.12, 5.12), withSeed(8));
  for (int step = 0; step < 120; ++step) first.step(objective);
  std::istringstream saved(stateOf(first));
  RetryOptimizer resumed(tf::cube(10, -5.12, 5.12), withSeed(99));
  resumed.read(saved);
  EXPECT_EQ(stateOf(resumed), stateOf(first));
  for (int step = 120; step < 200; ++step) resumed.step(objective);
  EXPECT_EQ(stateOf(resumed), stateOf(whole));
  EXPECT_EQ(resumed.bestValue(), whole.bestValue());
}

// The state with the start of its settings line (seed, concurrent runs,
// population) replaced.
std::string withSettingsLine(const std::string& state, const std::string& start) {
  const std::size_t line = state.find("\n8 32 31 ");
  EXPECT_NE(line, std::string::npos);
  return state.substr(0, line + 1) + start + state.substr(line + std::string("\n8 32 31").size());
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
      "varnoke-optimizer-state 2" + good.substr(good.find(' ', 24)),
      // Settings that claim more than the text holds: a million runs, or
      // runs of 2^40 candidates each, where the runs hold 31; each would
      // have been gigabytes or terabytes of work arrays.
      withSettingsLine(good, "8 1000000 31"),
      withSettingsLine(good, "8 32 1099511627776"),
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

// Small settings, so that the pool fills and runs pass through both
// phases within a few hundred steps.
TEST(RetryOptimizerState, NoStateIsLongerThanTheLargestSize) {
  RetrySettings settings = withSeed(3);
  settings.concurrentRuns = 2;
  settings.population = 6;
  settings.firstBudget = 12;
  settings.lastBudget = 60;
  settings.warmupRuns = 2;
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
  RetrySettings noRuns;
  noRuns.concurrentRuns = 0;
  RetrySettings tinyPopulation;
  tinyPopulation.population = 3;
  RetrySettings shrinkingBudget;
  shrinkingBudget.lastBudget = shrinkingBudget.firstBudget - 1;
  for (const RetrySettings& settings : {noRuns, tinyPopulation, shrinkingBudget}) {
    EXPECT_THROW(RetryOptimizer(tf::cube(2, 0.0, 1.0), settings), std::invalid_argument);
  }
}

}  // namespace
