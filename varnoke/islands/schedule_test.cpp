/*
 * Checks the schedule functions against tables of small cases worked out by hand, and the seeds by
 * counting distinct values over many islands.
 */
#include "varnoke/islands/schedule.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using varnoke::Topology;

TEST(IslandBudget, SplitsTheTotalAsEvenlyAsWholeEvaluationsAllow) {
  const struct {
    std::uint64_t total;
    int islands;
    // One entry per island: the loop below indexes shares by island without a bounds check.
    std::vector<std::uint64_t> shares;
  } cases[] = {
      {10, 3, {4, 3, 3}},   {11, 3, {4, 4, 3}}, {12, 3, {4, 4, 4}},
      {2, 4, {1, 1, 0, 0}}, {7, 1, {7}},        {20000000, 4, {5000000, 5000000, 5000000, 5000000}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < c.islands; ++i) {
      EXPECT_EQ(varnoke::islandBudget(c.total, i, c.islands), c.shares[i])
          << c.total << " over " << c.islands << ", island " << i;
    }
  }
}

// A lone island must get no source even in a ring, where the formula alone would name the island
// itself: (0 + 1 - 1) % 1 = 0. The vectors are compared in order, so a full topology must list its
// sources ascending.
TEST(MigrationSources, FollowTheTopology) {
  const struct {
    int island;
    int islands;
    Topology topology;
    std::vector<int> sources;
  } cases[] = {
      {0, 1, Topology::ring, {}},        {0, 1, Topology::full, {}},
      {0, 2, Topology::ring, {1}},       {1, 2, Topology::ring, {0}},
      {0, 4, Topology::ring, {3}},       {2, 4, Topology::ring, {1}},
      {2, 4, Topology::full, {0, 1, 3}}, {0, 3, Topology::full, {1, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(varnoke::migrationSources(c.island, c.islands, c.topology), c.sources)
        << "island " << c.island << " of " << c.islands << ", "
        << varnoke::topologyName(c.topology);
  }
}

TEST(Topology, NamesReadBack) {
  for (Topology t : {Topology::ring, Topology::full}) {
    // Starts from the opposite value, so a parse that returned true without writing would fail the
    // comparison.
    Topology read = t == Topology::ring ? Topology::full : Topology::ring;
    EXPECT_TRUE(varnoke::parseTopology(varnoke::topologyName(t), read));
    EXPECT_EQ(read, t);
  }
  Topology unchanged = Topology::full;
  // A rejected word must leave the caller's value as it was.
  EXPECT_FALSE(varnoke::parseTopology("star", unchanged));
  EXPECT_FALSE(varnoke::parseTopology("", unchanged));
  EXPECT_EQ(unchanged, Topology::full);
}

TEST(IslandSeed, IslandZeroKeepsTheSeedAndTheOthersDiffer) {
  EXPECT_EQ(varnoke::islandSeed(1, 0), 1u);
  EXPECT_EQ(varnoke::islandSeed(12345, 0), 12345u);
  std::set<std::uint64_t> seeds;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    for (int island = 0; island < 1000; ++island) seeds.insert(varnoke::islandSeed(seed, island));
  }
  // The set drops duplicates, so 4 seeds times 1000 islands reach 4000 only if no two pairs share
  // a value, island 0 of each seed included.
  EXPECT_EQ(seeds.size(), 4000u);
}

// The end of a step counts and its start does not: 99 to 100 passes, 100 to 150 does not, so a
// multiple hit exactly is counted once.
TEST(PassesExchange, AtEachMultipleOfTheInterval) {
  const struct {
    std::uint64_t before, after, every;
    bool passes;
  } cases[] = {
      {0, 99, 100, false},   {0, 100, 100, true},  {99, 100, 100, true}, {100, 150, 100, false},
      {150, 250, 100, true}, {0, 1000, 100, true}, {5, 6, 1, true},      {7, 7, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(varnoke::passesExchange(c.before, c.after, c.every), c.passes)
        << c.before << " to " << c.after << " every " << c.every;
  }
}

}  // namespace
