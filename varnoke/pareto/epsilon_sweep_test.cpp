#include "varnoke/pareto/epsilon_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using varnoke::EpsilonSweep;
using varnoke::SweepResult;
using varnoke::SweepSettings;

const std::size_t dimension = 5;

// A ZDT1-like pair over [0, 1]^5: second = x0, objective =
// g (1 - sqrt(x0 / g)) with g = 1 + 9 mean(x1 ... x4). The front is g = 1:
// objective = 1 - sqrt(second) for second in [0, 1], so that against the
// reference (1, 1) its hypervolume is the integral of sqrt(s) over [0, 1],
// 2/3.
void zdt1(const double* points, std::size_t count, double* objectives, double* seconds) {
  for (std::size_t j = 0; j < count; ++j) {
    const double* x = points + j * dimension;
    double sum = 0.0;
    for (std::size_t i = 1; i < dimension; ++i) sum += x[i];
    const double g = 1.0 + 9.0 * sum / static_cast<double>(dimension - 1);
    seconds[j] = x[0];
    objectives[j] = g * (1.0 - std::sqrt(x[0] / g));
  }
}

SweepResult sweep(std::uint64_t seed, unsigned threads, std::uint64_t budget) {
  const varnoke::Box box{std::vector<double>(dimension, 0.0), std::vector<double>(dimension, 1.0)};
  SweepSettings settings;
  settings.seed = seed;
  settings.threads = threads;
  settings.bounds = 20;
  varnoke::StopConditions stop;
  stop.maxEvaluations = budget;
  return varnoke::sweepFront(box, zdt1, 0.0, 1.0, settings, stop);
}

TEST(SweepFront, ReachesAKnownFront) {
  const SweepResult result = sweep(1, 2, 300000);
  EXPECT_EQ(result.evaluations, 300000u);
  EXPECT_EQ(result.stopped, varnoke::StopReason::budget);
  EXPECT_EQ(result.front.size(), 100u);
  // 100 points of the true front, spread as the capacity rule spreads
  // them, dominate all but about 1 / (2 x 100) of it; 0.01 leaves room
  // for points a little off the front.
  EXPECT_GT(varnoke::hypervolume(result.front, 1.0, 1.0), 2.0 / 3.0 - 0.01);
  // Both ends: the cheapest at second = 1 (objective 0), the other at 0.
  EXPECT_LT(result.front.back().objective, 1e-3);
  EXPECT_LT(result.front.front().second, 1e-3);
}

TEST(SweepFront, ReturnsNonDominatedPointsThatEvaluateToTheirObjectives) {
  const SweepResult result = sweep(3, 1, 100000);
  ASSERT_FALSE(result.front.empty());
  for (std::size_t i = 0; i < result.front.size(); ++i) {
    const varnoke::ParetoPoint& p = result.front[i];
    double objective = 0.0;
    double second = 0.0;
    zdt1(p.x.data(), 1, &objective, &second);
    EXPECT_EQ(objective, p.objective);
    EXPECT_EQ(second, p.second);
    if (i > 0) {
      EXPECT_LT(result.front[i - 1].second, p.second);
      EXPECT_GT(result.front[i - 1].objective, p.objective);
    }
  }
}

TEST(SweepFront, GivesOneFrontPerSeedOnAnyThreadCount) {
  const SweepResult one = sweep(7, 1, 60000);
  const SweepResult three = sweep(7, 3, 60000);
  ASSERT_EQ(one.front.size(), three.front.size());
  for (std::size_t i = 0; i < one.front.size(); ++i) {
    EXPECT_EQ(one.front[i].objective, three.front[i].objective);
    EXPECT_EQ(one.front[i].second, three.front[i].second);
    EXPECT_EQ(one.front[i].x, three.front[i].x);
  }
  // Another seed, another front (the ends of this one are the box's corners).
  const SweepResult other = sweep(8, 1, 60000);
  ASSERT_GT(other.front.size(), 2u);
  EXPECT_NE(one.front[1].x, other.front[1].x);
}

TEST(SweepFront, RejectsAnUnlimitedBudgetAndAMalformedRange) {
  const varnoke::Box box{{0.0}, {1.0}};
  varnoke::StopConditions stop;
  EXPECT_THROW(varnoke::sweepFront(box, zdt1, 0.0, 1.0, {}, stop), std::invalid_argument);
  stop.maxEvaluations = 10;
  EXPECT_THROW(varnoke::sweepFront(box, zdt1, 1.0, 1.0, {}, stop), std::invalid_argument);
  EXPECT_THROW(varnoke::sweepFront(box, zdt1, 0.0, NAN, {}, stop), std::invalid_argument);
  for (const double least : {-0.1, static_cast<double>(INFINITY), static_cast<double>(NAN)}) {
    SweepSettings settings;
    settings.leastBoundedRun = least;
    EXPECT_THROW(varnoke::sweepFront(box, zdt1, 0.0, 1.0, settings, stop), std::invalid_argument);
  }
}

// The bounded runs' budget: the unbounded run's complement, or where that
// leaves a bounded run less than the least share of the longest run, 32
// runs of that share, but never more than half the budget. By hand: 0.2 x
// 160,000 x 32 = 1,024,000; 0.2 x 14,400 x 32 = 92,160.
TEST(SweepBudget, GivesTheBoundedRunsTheirLeastRunsUpToHalfTheBudget) {
  struct Case {
    double unboundedShare;
    double leastBoundedRun;
    std::uint64_t budget;
    std::uint64_t longestRun;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {0.8, 0.2, 10000000, 160000, 2000000},  // the share's rest is more than the least
      {0.8, 0.2, 4000000, 160000, 1024000},   // the least runs, more than the rest
      {0.8, 0.2, 1000000, 160000, 500000},    // ... capped at half the budget
      {0.8, 0.2, 1000000, 14400, 200000},     // short runs: the rest is enough
      {0.8, 0.0, 1000000, 160000, 200000},    // no least run: the share alone
      {0.3, 0.2, 1000000, 160000, 700000},    // a share below half stays
      {1.0, 0.2, 1000000, 14400, 92160},      // no rest: the least runs
  };
  for (const Case& c : cases) {
    SweepSettings settings;
    settings.unboundedShare = c.unboundedShare;
    settings.leastBoundedRun = c.leastBoundedRun;
    EXPECT_EQ(varnoke::boundedBudget(settings, c.budget, c.longestRun), c.expected)
        << c.unboundedShare << ' ' << c.leastBoundedRun << ' ' << c.budget << ' ' << c.longestRun;
  }
}

// The number of bounded runs: as many as the bounded runs' budget gives
// runs of the least share of the longest run, 32 at most, 1 at least. By
// hand: 1,000,000 / 2 = 500,000 for the runs, 0.2 x 193,600 = 38,720 a
// run, 12.9 of them; 0.2 x 129,600 = 25,920, 19.3; at 10 M 2,000,000 for
// the runs, 51.7 of 38,720; 200,000 / (0.2 x 14,400) = 69.4; 5,000 / 2 =
// 2,500 for the runs, 0.31 runs of 0.2 x 40,000.
TEST(SweepBudget, RunsAsManyBoundedRunsAsTheirBudgetGivesLeastRuns) {
  struct Case {
    std::size_t bounds;
    double leastBoundedRun;
    std::uint64_t budget;
    std::uint64_t longestRun;
    std::size_t expected;
  };
  const Case cases[] = {
      {32, 0.2, 1000000, 193600, 12},   // half the budget holds 12 least runs
      {32, 0.2, 1000000, 129600, 19},   // ... 19 shorter ones
      {32, 0.2, 10000000, 193600, 32},  // the budget holds more than the runs
      {32, 0.2, 1000000, 14400, 32},    // so do short runs
      {32, 0.0, 1000000, 193600, 32},   // no least run
      {32, 0.2, 5000, 40000, 1},        // not even one: one all the same
      {0, 0.2, 1000000, 193600, 0},     // no bounded runs asked for
  };
  for (const Case& c : cases) {
    SweepSettings settings;
    settings.bounds = c.bounds;
    settings.leastBoundedRun = c.leastBoundedRun;
    EXPECT_EQ(varnoke::boundedRuns(settings, c.budget, c.longestRun), c.expected)
        << c.bounds << ' ' << c.leastBoundedRun << ' ' << c.budget << ' ' << c.longestRun;
  }
}

// A sweep of the ZDT1-like pair with few bounded runs, for its state.
struct SmallSweep {
  EpsilonSweep sweep;
  explicit SmallSweep(std::uint64_t seed = 2, std::uint64_t budget = 40000)
      : sweep(
            varnoke::Box{std::vector<double>(dimension, 0.0), std::vector<double>(dimension, 1.0)},
            zdt1, 0.0, 1.0, settings(seed), budget) {}
  static SweepSettings settings(std::uint64_t seed) {
    SweepSettings s;
    s.seed = seed;
    s.threads = 1;
    s.bounds = 4;
    s.capacity = 20;
    return s;
  }
};

std::string stateOf(const EpsilonSweep& sweep) {
  std::ostringstream text;
  sweep.write(text);
  return text.str();
}

void restore(EpsilonSweep& sweep, const std::string& state) {
  std::istringstream text(state);
  sweep.read(text);
}

void runToEnd(EpsilonSweep& sweep) {
  while (sweep.step() > 0) {
  }
}

// sweepFront's front is chosen from all the sweep found: as many points as
// the front that steered the runs, the same ends, at least its
// hypervolume.
TEST(EpsilonSweep, StepsToTheFrontOfSweepFront) {
  SmallSweep stepped;
  runToEnd(stepped.sweep);
  EXPECT_TRUE(stepped.sweep.finished());
  EXPECT_EQ(stepped.sweep.evaluations(), 40000u);
  EXPECT_EQ(stepped.sweep.step(), 0u);
  varnoke::StopConditions stop;
  stop.maxEvaluations = 40000;
  const SweepResult whole = varnoke::sweepFront(
      {std::vector<double>(dimension, 0.0), std::vector<double>(dimension, 1.0)}, zdt1, 0.0, 1.0,
      SmallSweep::settings(2), stop);
  const std::vector<varnoke::ParetoPoint> chosen =
      varnoke::bestSubset(stepped.sweep.found(), stepped.sweep.capacity());
  const std::vector<varnoke::ParetoPoint>& steering = stepped.sweep.front();
  ASSERT_EQ(whole.front.size(), chosen.size());
  for (std::size_t i = 0; i < whole.front.size(); ++i) EXPECT_EQ(whole.front[i].x, chosen[i].x);
  ASSERT_EQ(steering.size(), chosen.size());
  EXPECT_GT(stepped.sweep.found().size(), steering.size());
  EXPECT_EQ(chosen.front().x, steering.front().x);
  EXPECT_EQ(chosen.back().x, steering.back().x);
  EXPECT_GE(varnoke::hypervolume(chosen, 1.0, 1.0), varnoke::hypervolume(steering, 1.0, 1.0));
}

// Interrupted in the unbounded run, between runs and in a bounded run,
// restored into a new sweep: the front of the uninterrupted sweep, bit for
// bit, and a state that writes back as itself.
TEST(EpsilonSweep, ContinuesFromItsStateAsIfUninterrupted) {
  SmallSweep whole;
  runToEnd(whole.sweep);
  for (std::uint64_t at : {5000u, 32000u, 37000u}) {
    SmallSweep first;
    while (first.sweep.evaluations() < at) first.sweep.step();
    const std::string state = stateOf(first.sweep);
    SmallSweep resumed;
    restore(resumed.sweep, state);
    EXPECT_EQ(stateOf(resumed.sweep), state) << at;
    EXPECT_EQ(resumed.sweep.evaluations(), first.sweep.evaluations()) << at;
    runToEnd(resumed.sweep);
    ASSERT_EQ(resumed.sweep.front().size(), whole.sweep.front().size()) << at;
    for (std::size_t i = 0; i < whole.sweep.front().size(); ++i) {
      EXPECT_EQ(resumed.sweep.front()[i].objective, whole.sweep.front()[i].objective) << at;
      EXPECT_EQ(resumed.sweep.front()[i].x, whole.sweep.front()[i].x) << at;
    }
    EXPECT_EQ(stateOf(resumed.sweep), stateOf(whole.sweep)) << at;
  }
}

// Each damage is refused with std::runtime_error and leaves the sweep as
// it was.
TEST(EpsilonSweep, RefusesAStateOfAnotherSweepOrDamaged) {
  SmallSweep source;
  while (source.sweep.evaluations() < 34000) source.sweep.step();
  const std::string state = stateOf(source.sweep);
  SmallSweep otherSeed(3);
  SmallSweep otherBudget(2, 50000);
  // The first point of the front (line 8, after the header, box, range,
  // settings, counters, bounds and count) twice: a point that does not
  // belong on the front.
  std::istringstream lines(state);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  std::string repeated;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::size_t j = i == 9 ? 8 : i;
    repeated += all[j] + "\n";
  }
  ASSERT_NE(repeated, state);
  struct Case {
    const char* damage;
    std::function<void(std::string&)> change;
    EpsilonSweep* reader;
  };
  SmallSweep reader;
  const Case cases[] = {
      {"another seed", [](std::string&) {}, &otherSeed.sweep},
      {"another budget", [](std::string&) {}, &otherBudget.sweep},
      {"another header", [](std::string& t) { t[0] = 'w'; }, &reader.sweep},
      {"cut short", [](std::string& t) { t.resize(t.size() / 2); }, &reader.sweep},
      {"no end", [](std::string& t) { t.resize(t.size() - 4); }, &reader.sweep},
      {"a point twice", [&](std::string& t) { t = repeated; }, &reader.sweep},
      {"empty", [](std::string& t) { t.clear(); }, &reader.sweep},
  };
  for (const Case& c : cases) {
    std::string text = state;
    c.change(text);
    const std::string before = stateOf(*c.reader);
    EXPECT_THROW(restore(*c.reader, text), std::runtime_error) << c.damage;
    EXPECT_EQ(stateOf(*c.reader), before) << c.damage;
  }
}

}  // namespace
