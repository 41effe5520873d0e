/*
 * Checks the second objectives on the mission problem: their values for one known vector, their
 * names and units in both directions, and their range over the mission's box. One table of cases
 * drives the value, name and unit checks, while the rejection and range tests stand alone. The
 * tests share only constant data, so they can run in any order.
 */
#include "varnoke/pareto_search/second_objective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "varnoke/mission/mission.h"
#include "varnoke/mission_search/mission_search.h"

namespace {

using varnoke::SecondObjective;

// docs/sample_vector.txt: departure 1533.11, launch speed 4.11104 km/s,
// legs 365.242 + 711.623 + 260.904 + 730.484 + 1850 = 3918.253 days.
const std::vector<double> sample = {1533.11,  4.11104,  0.737055, 0.766931, 365.242,  711.623,
                                    260.904,  730.484,  1850,     0.396952, 0.804486, 0.278772,
                                    0.137629, 0.404203, 2.82172,  1.05,     3.27727,  1.18023,
                                    -1.52501, 1.80682,  -1.65377, -1.89387};

struct SecondCase {
  SecondObjective kind;
  const char* name;
  const char* unit;
  double expected;
};

const SecondCase secondCases[] = {
    {SecondObjective::flightTime, "flight-time", "days", 3918.253},
    {SecondObjective::arrivalDate, "arrival-date", "MJD2000", 1533.11 + 3918.253},
    {SecondObjective::launchSpeed, "launch-speed", "km/s", 4.11104},
};

TEST(SecondObjective, ReadsTheVectorsLayout) {
  const varnoke::TrajectoryProblem mission = varnoke::missionProblem();
  for (const SecondCase& c : secondCases) {
    SCOPED_TRACE(c.name);
    // Sums of up to six entries: a few ulps.
    EXPECT_DOUBLE_EQ(varnoke::secondObjective(c.kind, mission, sample), c.expected);
    EXPECT_EQ(std::string(varnoke::secondObjectiveName(c.kind)), c.name);
    EXPECT_EQ(std::string(varnoke::secondObjectiveUnit(c.kind)), c.unit);
    // read starts at a kind other than the expected one, so a reader that returns true without
    // setting it fails: launchSpeed for the first two cases, flightTime for the third.
    SecondObjective read = SecondObjective::launchSpeed;
    if (c.kind == read) read = SecondObjective::flightTime;
    ASSERT_TRUE(varnoke::readSecondObjective(c.name, read));
    EXPECT_EQ(read, c.kind);
  }
}

TEST(SecondObjective, RejectsOtherNames) {
  SecondObjective kind = SecondObjective::arrivalDate;
  for (const char* name : {"", "flight_time", "Flight-time", "flight-time ", "days"}) {
    EXPECT_FALSE(varnoke::readSecondObjective(name, kind)) << name;
    EXPECT_EQ(kind, SecondObjective::arrivalDate);
  }
}

TEST(SecondObjective, RangeIsThatOfTheBoxCorners) {
  const varnoke::Box box = varnoke::missionDefinition().box;
  const varnoke::TrajectoryProblem mission = varnoke::missionProblem();
  double lower = 0.0;
  double upper = 0.0;
  varnoke::secondObjectiveRange(SecondObjective::launchSpeed, mission, box, lower, upper);
  // The launch speed is entry 1, read without arithmetic, so the ends must match exactly.
  EXPECT_EQ(lower, box.lower[1]);
  EXPECT_EQ(upper, box.upper[1]);
  varnoke::secondObjectiveRange(SecondObjective::flightTime, mission, box, lower, upper);
  double least = 0.0;
  double most = 0.0;
  // Entries 4 to 8 are the five legs' durations. They are added from the first, as secondObjective
  // adds them: another order could round differently and break the exact comparisons below.
  for (int i = 4; i < 9; ++i) {
    least += box.lower[i];
    most += box.upper[i];
  }
  EXPECT_EQ(lower, least);
  EXPECT_EQ(upper, most);
}

}  // namespace
