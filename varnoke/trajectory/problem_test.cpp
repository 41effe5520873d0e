/*
 * Pins down the index layout of the decision vector, the in-place conversion of containers to
 * views, the array sizes of a new workspace and the source of each gravitational parameter. The
 * layout tests fill a vector with its own indices, so that an accessor's result is the position it
 * read. Tables of cases drive the accessor and gravitational parameter checks, with a trace naming
 * the case that fails.
 */
#include "varnoke/trajectory/problem.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "varnoke/trajectory/workspace.h"

namespace varnoke {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// A vector whose every entry holds its own index, sized for n bodies.
DecisionVector indexVector(int n, ObjectiveKind kind) {
  DecisionVector x;
  for (std::size_t i = 0; i < decisionVectorSize(n, kind); ++i) {
    x.entries.push_back(static_cast<double>(i));
  }
  return x;
}

// One accessor call and the position it must read. The index is a double because it is compared
// with an entry, and the entries hold their indices as doubles.
struct LayoutCase {
  const char* name;
  // Takes the owning vector although the lambdas take a view; DecisionVector's conversion operator
  // makes the view at each call.
  std::function<double(const DecisionVector&)> entry;
  double index;
};

// n = 6: t0, v_inf, u, v at 0..3, durations at 4..8, fractions at 9..13,
// flyby radius factors at 14..17, plane angles at 18..21.
const LayoutCase sixBodyCases[] = {
    {"departure epoch", [](DecisionVectorView x) { return x.departureEpoch(); }, 0},
    {"launch excess speed", [](DecisionVectorView x) { return x.launchExcessSpeed(); }, 1},
    {"launch u", [](DecisionVectorView x) { return x.launchU(); }, 2},
    {"launch v", [](DecisionVectorView x) { return x.launchV(); }, 3},
    {"duration of leg 0", [](DecisionVectorView x) { return x.legDuration(0); }, 4},
    {"duration of leg 4", [](DecisionVectorView x) { return x.legDuration(4); }, 8},
    {"fraction of leg 0", [](DecisionVectorView x) { return x.manoeuvreFraction(6, 0); }, 9},
    {"fraction of leg 4", [](DecisionVectorView x) { return x.manoeuvreFraction(6, 4); }, 13},
    {"radius of body 1", [](DecisionVectorView x) { return x.flybyRadiusFactor(6, 0); }, 14},
    {"radius of body 4", [](DecisionVectorView x) { return x.flybyRadiusFactor(6, 3); }, 17},
    {"plane angle of body 1", [](DecisionVectorView x) { return x.flybyPlaneAngle(6, 0); }, 18},
    {"plane angle of body 4", [](DecisionVectorView x) { return x.flybyPlaneAngle(6, 3); }, 21},
};

TEST(DecisionVector, SixBodiesTakeTwentyTwoEntries) {
  // Four launch entries, five durations, five fractions, four radius factors and four plane
  // angles: 4 + 5 + 5 + 4 + 4 = 22.
  EXPECT_EQ(decisionVectorSize(6, ObjectiveKind::rendezvous), 22u);
  const DecisionVector x = indexVector(6, ObjectiveKind::rendezvous);
  for (const LayoutCase& c : sixBodyCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.entry(x), c.index);
  }
}

// n = 2: no flyby, t0, v_inf, u, v, T_0 and eta_0.
const LayoutCase twoBodyCases[] = {
    {"departure epoch", [](DecisionVectorView x) { return x.departureEpoch(); }, 0},
    {"launch excess speed", [](DecisionVectorView x) { return x.launchExcessSpeed(); }, 1},
    {"launch u", [](DecisionVectorView x) { return x.launchU(); }, 2},
    {"launch v", [](DecisionVectorView x) { return x.launchV(); }, 3},
    {"duration of leg 0", [](DecisionVectorView x) { return x.legDuration(0); }, 4},
    {"fraction of leg 0", [](DecisionVectorView x) { return x.manoeuvreFraction(2, 0); }, 5},
};

// The containers that a caller holds a vector in are seen in place, each
// entry where it lies; one of another element type does not convert.
TEST(DecisionVectorView, SeesContiguousRangesOfDoublesInPlace) {
  const std::vector<double> vector{1.0, 2.0, 3.0};
  const std::array<double, 3> array{4.0, 5.0, 6.0};
  const DecisionVector owned{{7.0, 8.0}};
  const DecisionVectorView ofVector = vector;
  const DecisionVectorView ofArray = array;
  // DecisionVector has no data() member, so the view's range constructor drops out and the
  // struct's own conversion operator is used.
  const DecisionVectorView ofOwned = owned;
  // Equal addresses show that the view points into the container; comparing values would also pass
  // for a copy.
  EXPECT_EQ(ofVector.data(), vector.data());
  EXPECT_EQ(ofVector.size(), 3u);
  EXPECT_EQ(ofArray.data(), array.data());
  EXPECT_EQ(ofArray.size(), 3u);
  EXPECT_EQ(ofOwned.data(), owned.entries.data());
  EXPECT_EQ(ofOwned.size(), 2u);
  // data() gives a const float* here, which the constructor's enable_if rejects, so the trait is
  // false instead of the build failing inside the constructor.
  static_assert(!std::is_convertible_v<std::vector<float>, DecisionVectorView>);
  static_assert(!std::is_convertible_v<std::vector<int>, DecisionVectorView>);
}

TEST(DecisionVector, TwoBodiesTakeSixEntries) {
  // With two bodies the first flyby radius factor would be entry 2 * 2 + 2 = 6, one past the last,
  // so the cases leave the flyby accessors out.
  EXPECT_EQ(decisionVectorSize(2, ObjectiveKind::rendezvous), 6u);
  const DecisionVector x = indexVector(2, ObjectiveKind::rendezvous);
  for (const LayoutCase& c : twoBodyCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.entry(x), c.index);
  }
}

// Only the time-to-distance kind flies by the last body too: its two
// parameters follow the 4n - 2 entries of the layout.
TEST(DecisionVector, FinalFlybyEntriesFollowTheLayout) {
  // 0 to 3 are the other enumerators and 4, timeToDistance, is left out. 5 and 7 name no
  // enumerator, but the enum's fixed 32-bit type can hold them, and they must get the plain
  // length.
  for (int kind : {0, 1, 2, 3, 5, 7}) {
    EXPECT_EQ(decisionVectorSize(6, static_cast<ObjectiveKind>(kind)), 22u);
  }
  EXPECT_EQ(decisionVectorSize(6, ObjectiveKind::timeToDistance), 24u);
  EXPECT_EQ(decisionVectorSize(2, ObjectiveKind::timeToDistance), 8u);

  const DecisionVector sixEntries = indexVector(6, ObjectiveKind::timeToDistance);
  const DecisionVectorView six = sixEntries;
  // The final pair sits at 4n - 2 and 4n - 1: 22 and 23 for six bodies, 6 and 7 for two.
  EXPECT_EQ(six.finalFlybyRadiusFactor(6), 22.0);
  EXPECT_EQ(six.finalFlybyPlaneAngle(6), 23.0);
  const DecisionVector twoEntries = indexVector(2, ObjectiveKind::timeToDistance);
  const DecisionVectorView two = twoEntries;
  EXPECT_EQ(two.finalFlybyRadiusFactor(2), 6.0);
  EXPECT_EQ(two.finalFlybyPlaneAngle(2), 7.0);
}

TEST(TrajectoryWorkspace, IsSizedForTheSequence) {
  for (int n : {2, 3, 6}) {
    SCOPED_TRACE(n);
    TrajectoryProblem problem;
    // Only the length of the sequence matters to the constructor, so one code is repeated for
    // every body.
    problem.sequence.assign(n, 3);
    const TrajectoryWorkspace work(problem);
    EXPECT_EQ(work.positions.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(work.velocities.size(), static_cast<std::size_t>(n));
    // One entry longer than the sequence, so n = 2 gives three zeros; comparing whole vectors
    // checks length and contents together.
    EXPECT_EQ(work.deltaV, std::vector<double>(n + 1, 0.0));
  }
}

struct TableCase {
  BodyCode code;
  double expected;  // NaN where the tables have no entry
};

// The published table of gravitational parameters (km^3/s^2); customMu for
// codes 10 and above.
const TableCase muCases[] = {
    {0, 1.32712428e11},  {1, 22321.0},   {3, 398601.19}, {4, 42828.3},
    {6, 37939519.70883}, {8, 6800000.0}, {9, nan},       {10, 1234.5},
    {25, 1234.5},        {-1, nan},      {-100, nan},
};

TEST(GravitationalParameter, ComesFromTheTableOrTheCustomBody) {
  TrajectoryProblem problem;
  // Differs from every tabulated value in muCases, so a result of 1234.5 can only have come from
  // customMu.
  problem.customMu = 1234.5;
  for (const TableCase& c : muCases) {
    SCOPED_TRACE(c.code);
    // NaN is unequal even to itself, so EXPECT_EQ would fail on the very result that these cases
    // expect.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(gravitationalParameter(problem, c.code)));
    } else {
      EXPECT_EQ(gravitationalParameter(problem, c.code), c.expected);
    }
  }
}

}  // namespace
}  // namespace varnoke
