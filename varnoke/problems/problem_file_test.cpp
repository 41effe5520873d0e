/*
 * Checks what a well-formed problem file turns into: the problem's fields, its box and its entry
 * names, and a few errors outside the TOML text's own faults. Most tests parse a short text
 * written in place, and mission.toml is loaded from disk and held against the definition built
 * into the program. The box is checked by index, so the expected numbers follow the order of the
 * decision vector: four launch entries, legs, fractions, flyby radii, plane angles, then the final
 * flyby.
 */
#include "varnoke/problems/problem_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "testsupport/bits.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission_search/mission_search.h"
#include "varnoke/problems/layout.h"

namespace varnoke {
namespace {

using testsupport::bitsOf;

const std::string problemsDir = VARNOKE_PROBLEMS_DIR;

// The built-in mission is one definition, the file the other: they must say
// the same, bit for bit, names included.
TEST(MissionProblemFile, EqualsTheBuiltInMissionDefinition) {
  const ProblemDefinition file = loadProblem(problemsDir + "/mission.toml");
  const ProblemDefinition builtIn = missionDefinition();
  EXPECT_EQ(file.name, builtIn.name);
  EXPECT_EQ(file.customBodyName, builtIn.customBodyName);
  const TrajectoryProblem& mission = builtIn.problem;
  EXPECT_EQ(file.problem.objectiveKind, mission.objectiveKind);
  EXPECT_EQ(file.problem.sequence, mission.sequence);
  // Bits are compared because == would take 0.0 and -0.0 as equal, while the fingerprint compared
  // at the end hashes bits.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(bitsOf(file.problem.customElements[k]), bitsOf(mission.customElements[k])) << k;
  }
  EXPECT_EQ(bitsOf(file.problem.customEpoch), bitsOf(mission.customEpoch));
  EXPECT_EQ(bitsOf(file.problem.customMu), bitsOf(mission.customMu));
  const Box& box = builtIn.box;
  // Stops the test here when the sizes differ, since the loop below indexes both boxes by the size
  // of one.
  ASSERT_EQ(file.box.lower.size(), box.lower.size());
  for (std::size_t i = 0; i < box.lower.size(); ++i) {
    EXPECT_EQ(bitsOf(file.box.lower[i]), bitsOf(box.lower[i])) << i;
    EXPECT_EQ(bitsOf(file.box.upper[i]), bitsOf(box.upper[i])) << i;
  }
  EXPECT_EQ(problemFingerprint(file), problemFingerprint(builtIn));
}

const char* const marsHeader = R"(
objective = "rendezvous"
sequence = ["Earth", "Venus", "Mars"]
)";

// Puts the bounds under a fixed Earth, Venus, Mars rendezvous, so the vector has 4 + 2 + 2 + 1 + 1
// = 10 entries. The origin bounds.toml is also where the default name comes from.
ProblemDefinition withBounds(const std::string& bounds) {
  return parseProblem(std::string(marsHeader) + "[bounds]\n" + bounds, "bounds.toml");
}

const char* const plainBounds = R"(
departure_mjd2000 = [7000, 8000]
launch_speed_km_s = [0.0, 4.0]
leg_days = [100.0, 400.0]
manoeuvre_fraction = [0.1, 0.9]
flyby_radius = [1.1, 5.0]
)";

// One pair stands for a whole group, integers are numbers, the launch
// direction and the plane angles take their full ranges by default, and
// the name defaults to the file's stem.
TEST(ProblemFile, GroupPairsDefaultsAndIntegers) {
  const ProblemDefinition definition = withBounds(plainBounds);
  EXPECT_EQ(definition.name, "bounds");
  // The single leg_days pair fills indices 4 and 5 and the single fraction pair 6 and 7. Indices
  // 2, 3 and 9 are not in the text: the launch direction defaults to [0, 1] and the plane angle to
  // [-pi, pi].
  const std::vector<double> lower = {7000, 0.0, 0.0, 0.0, 100.0, 100.0, 0.1, 0.1, 1.1, -pi};
  const std::vector<double> upper = {8000, 4.0, 1.0, 1.0, 400.0, 400.0, 0.9, 0.9, 5.0, pi};
  EXPECT_EQ(definition.box.lower, lower);
  EXPECT_EQ(definition.box.upper, upper);
  EXPECT_EQ(definition.problem.sequence, (std::vector<BodyCode>{3, 2, 4}));
}

// Pairs per entry in order; a calendar date, as a TOML date or a string, is
// MJD2000 days (2000-01-01 is day 0; 2020-03-01 is 7365 days on: 20 years of
// 365 days, 5 leap days, and 31 + 29 days of 2020).
TEST(ProblemFile, PerEntryPairsAndCalendarDates) {
  const ProblemDefinition definition = withBounds(R"(
departure_mjd2000 = [2000-01-01, "2020-03-01T12:00:00"]
launch_speed_km_s = [0.0, 4.0]
leg_days = [[100.0, 400.0], [50, 60]]
manoeuvre_fraction = [[0.1, 0.9], [0.2, 0.3]]
flyby_radius = [[1.1, 5.0]]
flyby_plane_angle_rad = [[-1.0, 1.0]]
)");
  EXPECT_EQ(definition.box.lower[0], 0.0);
  // Noon adds half a day to day 7365.
  EXPECT_EQ(definition.box.upper[0], 7365.5);
  // Legs hold indices 4 and 5, fractions 6 and 7, the flyby radius 8 and its plane angle 9.
  // Reading the second pair at 5 and 7 shows that the pairs are not all filled from the first.
  EXPECT_EQ(definition.box.lower[4], 100.0);
  EXPECT_EQ(definition.box.upper[5], 60.0);
  EXPECT_EQ(definition.box.lower[7], 0.2);
  EXPECT_EQ(definition.box.upper[9], 1.0);
}

// Every kind's sections land in the problem's fields, thresholds default to
// no budget, and the layout grows by the final flyby's two entries.
TEST(ProblemFile, TimeToDistanceWithCustomDeparture) {
  const ProblemDefinition definition = parseProblem(R"(
name = "out"
objective = "time-to-distance"
sequence = ["Rock", "Earth", "Jupiter"]
[time_to_distance]
distance_au = 25
total_delta_v_threshold_km_s = 9.5
[custom_body]
name = "Rock"
semi_major_axis_au = 1.2
eccentricity = 0.1
inclination_deg = 2
ascending_node_deg = 3
argument_of_pericentre_deg = 4
mean_anomaly_deg = 5
epoch_mjd = 60000
[bounds]
departure_mjd2000 = [7000, 8000]
launch_speed_km_s = [0.0, 4.0]
leg_days = [100.0, 400.0]
manoeuvre_fraction = [0.1, 0.9]
flyby_radius = [1.1, 5.0]
final_flyby_radius = [2.0, 3.0]
)",
                                                    "out.toml");
  const TrajectoryProblem& problem = definition.problem;
  EXPECT_EQ(problem.objectiveKind, ObjectiveKind::timeToDistance);
  EXPECT_EQ(problem.sequence, (std::vector<BodyCode>{firstCustomBody, 3, 5}));
  EXPECT_EQ(problem.targetDistance, 25.0);
  EXPECT_EQ(problem.totalDeltaVThreshold, 9.5);
  // The text sets only the total threshold. The onboard one is left out and becomes infinity,
  // which no velocity change exceeds.
  EXPECT_EQ(problem.onboardDeltaVThreshold, std::numeric_limits<double>::infinity());
  EXPECT_EQ(problem.customElements[5], 5.0);
  EXPECT_EQ(problem.customEpoch, 60000.0);
  // The section gives no mu_km3_s2, which is accepted here because Rock is only departed from. An
  // orbit insertion at it would need a value above 0.
  EXPECT_EQ(problem.customMu, 0.0);
  ASSERT_EQ(definition.box.lower.size(), decisionVectorSize(problem));
  // Ten entries come before the final flyby, so its radius is index 10, as given, and its plane
  // angle index 11, which falls back to the full range.
  EXPECT_EQ(definition.box.lower[10], 2.0);
  EXPECT_EQ(definition.box.lower[11], -pi);
  EXPECT_EQ(bodyName(definition, firstCustomBody), "Rock");

  const std::vector<VectorEntry> layout = vectorLayout(definition);
  // The size is asserted first because the checks below index up to 11.
  ASSERT_EQ(layout.size(), 12u);
  EXPECT_EQ(layout[4].name, "leg 1 duration, Rock to Earth");
  EXPECT_EQ(layout[8].unit, "radii of Earth");
  EXPECT_EQ(layout[10].name, "final flyby radius factor, Jupiter");
  EXPECT_EQ(layout[11].unit, "rad");
}

TEST(ProblemFile, OrbitInsertionSection) {
  const ProblemDefinition definition = parseProblem(R"(
objective = "orbit-insertion+launch"
sequence = ["Earth", "Saturn"]
[orbit_insertion]
pericentre_radius_km = 80000.0
eccentricity = 0.95
[bounds]
departure_mjd2000 = [7000, 8000]
launch_speed_km_s = [0.0, 4.0]
leg_days = [100.0, 400.0]
manoeuvre_fraction = [0.1, 0.9]
)",
                                                    "");
  // An empty origin has no stem to take a name from, so the fixed default is used.
  EXPECT_EQ(definition.name, "problem");
  EXPECT_EQ(definition.problem.objectiveKind, ObjectiveKind::orbitInsertionPlusLaunch);
  EXPECT_EQ(definition.problem.targetPericentreRadius, 80000.0);
  EXPECT_EQ(definition.problem.targetEccentricity, 0.95);
  // Two bodies make one leg and no flyby: 4 launch entries, one duration and one fraction. That is
  // also why the text can do without flyby_radius.
  EXPECT_EQ(definition.box.lower.size(), 6u);
}

TEST(ProblemFile, MissingFileIsAProblemFileError) {
  try {
    loadProblem(problemsDir + "/no such file.toml");
    FAIL() << "loaded a file that is not there";
  } catch (const ProblemFileError& error) {
    // The whole message is compared, including the system's own text for a file that does not
    // exist.
    EXPECT_EQ(std::string(error.what()),
              problemsDir +
                  "/no such file.toml: cannot read the problem file: No such file or "
                  "directory");
  }
  // A directory may open and then fail at the first read, or fail to open at all. Both ways end in
  // the same exception type, so only the type is checked.
  EXPECT_THROW(loadProblem(problemsDir), ProblemFileError);
}

// Text written by a program from other input: messages without lines.
TEST(ProblemFile, HiddenLineNumbers) {
  try {
    parseProblem("objective = \"rendezvous\"\nsequence = [\"Earth\", \"Vulcan\"]\n", "keywords",
                 LineNumbers::hidden);
    FAIL();
  } catch (const ProblemFileError& error) {
    // With line numbers shown the message would start with keywords:2: instead. Only the start is
    // compared, as the text has no [bounds] section either.
    EXPECT_EQ(std::string(error.what()).rfind("keywords: sequence: unknown body \"Vulcan\"", 0), 0u)
        << error.what();
  }
}

}  // namespace
}  // namespace varnoke
