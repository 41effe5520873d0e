/*
 * Checks the archive, the hypervolume and the subset choice against results worked out by hand,
 * and the subset choice also against exhaustive search. Each test builds its own archive or front,
 * so they can run in any order. The exhaustive test measures both the chosen subset and its rivals
 * with hypervolume, so it can be relied on only while the table of volumes passes. Pairs in the
 * two tables are (objective, second), but those given to frontOf are (second, objective).
 */
#include "varnoke/pareto/front.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using varnoke::ParetoArchive;
using varnoke::ParetoPoint;

// NaN compares false with everything, so a point holding one could neither be placed by second
// objective nor be dominated later.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

struct Offer {
  double objective;
  double second;
  bool taken;
};

// Points offered in turn, with whether each joins the front (worked out by
// hand from the dominance rule), and the front left at the end.
struct ArchiveCase {
  const char* name;
  std::vector<Offer> offers;
  std::vector<std::pair<double, double>> front;  // (objective, second), by second
};

// In "one point removes several", (2, 1.5) lands between (5, 1) and (4, 2). The point before it
// has objective 5, above 2, so it does not dominate; then (4, 2) and (3, 3) are erased, and the
// erasing stops at (1, 4) because 1 is below 2.
const ArchiveCase archiveCases[] = {
    {"one point", {{3, 1, true}}, {{3, 1}}},
    {"a dominated point stays out", {{3, 1, true}, {4, 2, false}}, {{3, 1}}},
    {"a dominating point replaces", {{3, 1, true}, {2, 1, true}}, {{2, 1}}},
    {"equal objective, smaller second replaces", {{3, 2, true}, {3, 1, true}}, {{3, 1}}},
    {"a tie keeps the first", {{3, 1, true}, {3, 1, false}}, {{3, 1}}},
    {"a trade-off joins, in order",
     {{1, 5, true}, {5, 1, true}, {3, 3, true}},
     {{5, 1}, {3, 3}, {1, 5}}},
    {"one point removes several",
     {{5, 1, true}, {4, 2, true}, {3, 3, true}, {1, 4, true}, {2, 1.5, true}},
     {{5, 1}, {2, 1.5}, {1, 4}}},
    {"not finite is never taken",
     {{nan, 1, false}, {1, nan, false}, {inf, 1, false}, {1, -inf, false}},
     {}},
};

TEST(ParetoArchive, KeepsTheNonDominatedPoints) {
  for (const ArchiveCase& c : archiveCases) {
    SCOPED_TRACE(c.name);
    // More room than any case needs, so no point leaves for lack of capacity and only dominance is
    // tested.
    ParetoArchive archive(10);
    for (const Offer& o : c.offers) {
      // The vector repeats the two objectives, which lets the check on x below show that each
      // vector stayed with its own point through insertions and erasures.
      const double x[2] = {o.objective, o.second};
      EXPECT_EQ(archive.offer(o.objective, o.second, x, 2), o.taken);
    }
    // Fatal on a mismatch, since the loop below indexes the archive by the expected size.
    ASSERT_EQ(archive.points().size(), c.front.size());
    for (std::size_t i = 0; i < c.front.size(); ++i) {
      EXPECT_EQ(archive.points()[i].objective, c.front[i].first);
      EXPECT_EQ(archive.points()[i].second, c.front[i].second);
      EXPECT_EQ(archive.points()[i].x, (std::vector<double>{c.front[i].first, c.front[i].second}));
    }
  }
}

TEST(ParetoArchive, PastCapacityDropsTheLeastContributorButNotTheEnds) {
  ParetoArchive archive(3);
  const double x[1] = {0};
  archive.offer(10, 0, x, 1);
  archive.offer(0, 10, x, 1);
  // Between the ends (10, 0) and (0, 10), (8, 1) then alone dominates
  // (5 - 1) x (10 - 8) = 8 and (5, 5) (10 - 5) x (8 - 5) = 15: (8, 1) goes.
  archive.offer(5, 5, x, 1);
  archive.offer(8, 1, x, 1);
  ASSERT_EQ(archive.points().size(), 3u);
  // No two offered points share a second objective, so that value alone tells which ones stayed.
  EXPECT_EQ(archive.points()[0].second, 0);
  EXPECT_EQ(archive.points()[1].second, 5);
  EXPECT_EQ(archive.points()[2].second, 10);
  // A capacity of 1 could not hold both ends of a front.
  EXPECT_THROW(ParetoArchive(1), std::invalid_argument);
}

struct VolumeCase {
  const char* name;
  std::vector<std::pair<double, double>> points;  // (objective, second)
  double reference[2];
  double expected;  // by hand: the union of the rectangles up to the reference
};

// For "staircase" the sweep goes by second objective: (3, 1) gives a strip (3 - 1) x (4 - 3) = 2,
// then (1, 3) gives (4 - 3) x (4 - 1) = 3, in total 5. In "outside the reference", (4, 1) only
// equals the reference in its objective and so is left out, leaving (2, 2) with 2 x 2 = 4.
const VolumeCase volumeCases[] = {
    {"none", {}, {1, 1}, 0},
    {"one point", {{1, 2}}, {4, 5}, 3 * 3},
    {"staircase", {{3, 1}, {1, 3}}, {4, 4}, 1 * 3 + 3 * 1 - 1 * 1},
    {"dominated and duplicate add nothing", {{3, 1}, {1, 3}, {3, 3}, {1, 3}}, {4, 4}, 5},
    {"outside the reference adds nothing", {{5, 1}, {1, 5}, {4, 1}, {2, 2}}, {4, 4}, 4},
    {"any order", {{1, 3}, {2, 2}, {3, 1}}, {4, 4}, 3 + 2 + 1},
    {"NaN left out", {{nan, 1}, {2, 2}}, {4, 4}, 4},
};

TEST(Hypervolume, IsTheAreaDominatedUpToTheReference) {
  for (const VolumeCase& c : volumeCases) {
    SCOPED_TRACE(c.name);
    std::vector<ParetoPoint> points;
    // The vectors stay empty because hypervolume reads only the two objectives.
    for (const auto& [objective, second] : c.points) points.push_back({objective, second, {}});
    // Sums of a few small whole numbers: exact.
    EXPECT_EQ(varnoke::hypervolume(points, c.reference[0], c.reference[1]), c.expected);
  }
}

// Does not sort: the pairs must already ascend in second and descend in objective, as bestSubset
// requires.
std::vector<ParetoPoint> frontOf(const std::vector<std::pair<double, double>>& pairs) {
  std::vector<ParetoPoint> front;
  for (const auto& [second, objective] : pairs) front.push_back({objective, second, {second}});
  return front;
}

// With the ends kept, the staircase's area from (0, 3) to (3, 0) is
// 3 x 1 + 2 x 2 = 7 through (1, 2) and 3 x 2 + 1.9 x 1 = 7.9 through
// (2, 1.9): the first dominates more.
TEST(BestSubset, KeepsTheEndsAndThePointsThatDominateTheMost) {
  const auto front = frontOf({{0.0, 3.0}, {1.0, 2.0}, {2.0, 1.9}, {3.0, 0.0}});
  const auto chosen = varnoke::bestSubset(front, 3);
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen[0].second, 0.0);
  EXPECT_EQ(chosen[1].second, 1.0);
  EXPECT_EQ(chosen[2].second, 3.0);
  // A count equal to the front's size, or above it, returns the whole front.
  EXPECT_EQ(varnoke::bestSubset(front, 4).size(), 4u);
  EXPECT_EQ(varnoke::bestSubset(front, 9).size(), 4u);
  EXPECT_THROW(varnoke::bestSubset(front, 1), std::invalid_argument);
}

// Against every choice of count - 2 inner points of fronts of both
// curvatures and uneven spacing: none dominates more against a reference
// beyond both ends.
TEST(BestSubset, DominatesAsMuchAsAnyChoiceOfAsManyPoints) {
  const std::vector<std::vector<std::pair<double, double>>> fronts = {
      {{0.0, 1.0},
       {0.05, 0.97},
       {0.1, 0.9},
       {0.3, 0.86},
       {0.35, 0.6},
       {0.6, 0.58},
       {0.62, 0.3},
       {0.8, 0.2},
       {0.95, 0.04},
       {1.0, 0.0}},
      {{0.0, 9.0},
       {0.5, 4.0},
       {0.6, 3.5},
       {1.0, 2.0},
       {2.0, 1.0},
       {2.1, 0.95},
       {4.0, 0.5},
       {7.0, 0.3},
       {7.5, 0.29},
       {9.0, 0.1},
       {12.0, 0.0}},
  };
  for (const auto& pairs : fronts) {
    const auto front = frontOf(pairs);
    // The first point has the largest objective and the last the largest second objective, so one
    // unit beyond each puts the whole front strictly inside the reference. An end lying on the
    // reference would add no area.
    const double referenceF = front.front().objective + 1.0;
    const double referenceS = front.back().second + 1.0;
    const std::size_t inner = front.size() - 2;
    // Stops short of the full size, where bestSubset just returns the front and there is nothing
    // to choose.
    for (std::size_t count = 2; count < front.size(); ++count) {
      double best = 0.0;
      // Every subset of the inner points of count - 2 members, as bits.
      for (std::uint32_t bits = 0; bits < (1u << inner); ++bits) {
        if (static_cast<std::size_t>(__builtin_popcount(bits)) != count - 2) continue;
        // The ends come first and the inner points after them, out of order, which is harmless as
        // hypervolume sorts its input.
        std::vector<ParetoPoint> choice = {front.front(), front.back()};
        for (std::size_t i = 0; i < inner; ++i) {
          // Bit i stands for front[i + 1], since front[0] is already in the choice. With 9 inner
          // points at most, there are no more than 512 subsets to try.
          if ((bits >> i & 1u) != 0) choice.push_back(front[i + 1]);
        }
        best = std::max(best, varnoke::hypervolume(choice, referenceF, referenceS));
      }
      const auto chosen = varnoke::bestSubset(front, count);
      ASSERT_EQ(chosen.size(), count);
      EXPECT_EQ(chosen.front().second, front.front().second);
      EXPECT_EQ(chosen.back().second, front.back().second);
      // The subset is chosen by summing staircase areas and measured by summing strips, so
      // rounding may differ; the tolerance is relative to the best area.
      EXPECT_NEAR(varnoke::hypervolume(chosen, referenceF, referenceS), best, 1e-12 * best)
          << count << " of " << front.size();
    }
  }
}

}  // namespace
