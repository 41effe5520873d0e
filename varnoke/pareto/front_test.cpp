#include "varnoke/pareto/front.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using varnoke::ParetoArchive;
using varnoke::ParetoPoint;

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
    ParetoArchive archive(10);
    for (const Offer& o : c.offers) {
      const double x[2] = {o.objective, o.second};
      EXPECT_EQ(archive.offer(o.objective, o.second, x, 2), o.taken);
    }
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
  EXPECT_EQ(archive.points()[0].second, 0);
  EXPECT_EQ(archive.points()[1].second, 5);
  EXPECT_EQ(archive.points()[2].second, 10);
  EXPECT_THROW(ParetoArchive(1), std::invalid_argument);
}

struct VolumeCase {
  const char* name;
  std::vector<std::pair<double, double>> points;  // (objective, second)
  double reference[2];
  double expected;  // by hand: the union of the rectangles up to the reference
};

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
    for (const auto& [objective, second] : c.points) points.push_back({objective, second, {}});
    // Sums of a few small whole numbers: exact.
    EXPECT_EQ(varnoke::hypervolume(points, c.reference[0], c.reference[1]), c.expected);
  }
}

}  // namespace
