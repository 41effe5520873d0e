// The [ephemeris] section of problem files: the source each body comes
// from, kernels relative to the problem file, a kernel that lacks a body or
// a date refused at loading, and the fingerprint that names the source.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "varnoke/batch/evaluate_many.h"
#include "varnoke/ephemerides/erfa_planets.h"
#include "varnoke/ephemerides/spk_ephemeris.h"
#include "varnoke/problems/problem_file.h"
#include "varnoke/trajectory/detail/legs.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {
namespace {

namespace fs = std::filesystem;

const fs::path testKernels = VARNOKE_SPK_TESTDATA;

// A folder of its own with copies of the test kernels beside the problem
// files written there, so that relative kernel paths are tried.
class EphemerisChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("varnoke_ephemeris_choice_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_ / "kernels");
    for (const char* name : {"planets_ltl.bsp", "small_body_big.bsp"}) {
      fs::copy_file(testKernels / name, folder_ / "kernels" / name);
    }
    std::ofstream(folder_ / "kernels" / "notes.bsp") << "not a kernel\n";
  }
  void TearDown() override { fs::remove_all(folder_); }

  ProblemDefinition load(const std::string& text) {
    const fs::path path = folder_ / "problem.toml";
    std::ofstream(path) << text;
    return loadProblem(path.string());
  }

  std::string messageOf(const std::string& text) {
    try {
      load(text);
    } catch (const ProblemFileError& error) {
      return error.what();
    }
    return "(loaded)";
  }

  fs::path folder_;
};

// Earth to Mars within the test kernels' span (MJD2000 -200 to 1800): Mars
// is reached by MJD2000 300 + 600 at the latest.
std::string earthToMars(const std::string& ephemeris, const std::string& departure = "[0, 300]") {
  return "objective = \"rendezvous\"\nsequence = [\"Earth\", \"Mars\"]\n" + ephemeris +
         "\n[bounds]\ndeparture_mjd2000 = " + departure +
         "\nlaunch_speed_km_s = [0.0, 4.0]\nleg_days = [100.0, 600.0]\n"
         "manoeuvre_fraction = [0.1, 0.9]\n";
}

const std::string spk = "[ephemeris]\nsource = \"spk\"\nkernels = [\"kernels/planets_ltl.bsp\"]";
const std::string erfa = "[ephemeris]\nsource = \"erfa-plan94\"";

const std::vector<double> sampleVector = {150.0, 2.5, 0.3, 0.6, 250.0, 0.4};

// Each body's state at its encounter is the chosen source's; the objective
// comes out the same from the single and the batch evaluation.
TEST_F(EphemerisChoice, BodiesComeFromTheChosenSource) {
  const SpkEphemeris kernels({SpkFile::open((testKernels / "planets_ltl.bsp").string())}, 0);
  const ErfaPlanets theory;
  const struct {
    const char* name;
    std::string ephemeris;
    const EphemerisSource* expected;
  } cases[] = {{"spk", spk, &kernels}, {"erfa-plan94", erfa, &theory}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProblemDefinition definition = load(earthToMars(c.ephemeris));
    ASSERT_NE(definition.problem.ephemeris, nullptr);
    TrajectoryWorkspace work(definition.problem);
    encounterStates(sampleVector, definition.problem, work);
    const double epochs[] = {150.0, 400.0};
    const BodyCode codes[] = {3, 4};
    for (int i = 0; i < 2; ++i) {
      const StateVector s = c.expected->state(epochs[i], codes[i]);
      EXPECT_EQ(work.positions[i].x, s.position.x);
      EXPECT_EQ(work.positions[i].z, s.position.z);
      EXPECT_EQ(work.velocities[i].y, s.velocity.y);
    }
    TrajectoryEvaluator evaluator(definition.problem);
    const double single = evaluator.objective(sampleVector);
    EXPECT_TRUE(std::isfinite(single));
    std::vector<double> vectors;
    for (int k = 0; k < 20; ++k)
      vectors.insert(vectors.end(), sampleVector.begin(), sampleVector.end());
    std::vector<double> objectives(20);
    evaluateMany(definition.problem, vectors.data(), 20, objectives.data(), 2);
    for (const double objective : objectives) EXPECT_EQ(objective, single);
  }
  // The default and an explicit mean-elements section are the same problem.
  const ProblemDefinition plain = load(earthToMars(""));
  EXPECT_EQ(plain.problem.ephemeris, nullptr);
  EXPECT_EQ(load(earthToMars("[ephemeris]\nsource = \"mean-elements\"")).problem.ephemeris,
            nullptr);
}

// The custom body from a kernel by its NAIF code: its state is the
// kernel's, and its elements are not asked for.
TEST_F(EphemerisChoice, CustomBodyFromAKernel) {
  const std::string text =
      "objective = \"rendezvous\"\nsequence = [\"Earth\", \"Rock\"]\n"
      "[ephemeris]\nsource = \"spk\"\n"
      "kernels = [\"kernels/planets_ltl.bsp\", \"kernels/small_body_big.bsp\"]\n"
      "[custom_body]\nname = \"Rock\"\nspk_id = 2000001\n"
      "[bounds]\ndeparture_mjd2000 = [0, 100]\nlaunch_speed_km_s = [0.0, 4.0]\n"
      "leg_days = [100.0, 500.0]\nmanoeuvre_fraction = [0.1, 0.9]\n";
  const ProblemDefinition definition = load(text);
  ASSERT_TRUE(definition.problem.customFromEphemeris);
  TrajectoryWorkspace work(definition.problem);
  const std::vector<double> x = {50.0, 2.5, 0.3, 0.6, 300.0, 0.4};
  encounterStates(x, definition.problem, work);
  const SpkEphemeris kernels({SpkFile::open((testKernels / "small_body_big.bsp").string())},
                             2000001);
  EXPECT_EQ(work.positions[1].x, kernels.naifState(2000001, 350.0).position.x);
}

// Faults of the section and of the kernels, each refused at loading with
// what is wrong; the kernels' own faults name the kernel, body and dates.
TEST_F(EphemerisChoice, RefusesWhatTheSourceCannotGive) {
  const std::string pluto =
      "objective = \"rendezvous\"\nsequence = [\"Earth\", \"Pluto\"]\n" + erfa +
      "\n[bounds]\ndeparture_mjd2000 = [0, 300]\nlaunch_speed_km_s = [0.0, 4.0]\n"
      "leg_days = [100.0, 600.0]\nmanoeuvre_fraction = [0.1, 0.9]\n";
  const std::string jupiter =
      "objective = \"rendezvous\"\nsequence = [\"Earth\", \"Jupiter\"]\n" + spk +
      "\n[bounds]\ndeparture_mjd2000 = [0, 300]\nlaunch_speed_km_s = [0.0, 4.0]\n"
      "leg_days = [100.0, 600.0]\nmanoeuvre_fraction = [0.1, 0.9]\n";
  const std::string rock = "[custom_body]\nname = \"Rock\"\nspk_id = 2000001\n";
  const std::string rockProblem = "objective = \"rendezvous\"\nsequence = [\"Earth\", \"Rock\"]\n";
  const std::string rockBounds =
      "[bounds]\ndeparture_mjd2000 = [0, 100]\nlaunch_speed_km_s = [0.0, 4.0]\n"
      "leg_days = [100.0, 500.0]\nmanoeuvre_fraction = [0.1, 0.9]\n";
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"a body the kernels lack", jupiter, "Jupiter (NAIF body 5): no kernel has NAIF body 5"},
      {"a date the kernels lack", earthToMars(spk, "[0, 1500]"),
       "Mars (NAIF body 4): the kernels do not give NAIF body 4 after 2004-12-05T00:00:00 "
       "(needed from 2000-04-10T00:00:00 to 2005-10-01T00:00:00)"},
      {"Pluto from ERFA", pluto, "has Mercury to Neptune, not Pluto"},
      {"ERFA beyond 3000", earthToMars(erfa, "[400000, 400300]"),
       "holds within a Julian millennium of J2000"},
      {"an unknown source", earthToMars("[ephemeris]\nsource = \"de440\""),
       "problem.toml:4: ephemeris.source: expected one of mean-elements, erfa-plan94, spk"},
      {"kernels missing", earthToMars("[ephemeris]\nsource = \"spk\""),
       "ephemeris.kernels: expected an array of 1 to 64 SPK file paths"},
      {"no kernels", earthToMars("[ephemeris]\nsource = \"spk\"\nkernels = []"),
       "expected an array of 1 to 64"},
      {"kernels for the mean elements", earthToMars("[ephemeris]\nkernels = [\"a.bsp\"]"),
       "not used: only source = \"spk\" reads kernels"},
      {"a kernel that is not there",
       earthToMars("[ephemeris]\nsource = \"spk\"\nkernels = [\"kernels/de440s.bsp\"]"),
       "kernels/de440s.bsp: cannot be opened: No such file or directory"},
      {"a kernel that is not a kernel",
       earthToMars("[ephemeris]\nsource = \"spk\"\nkernels = [\"kernels/notes.bsp\"]"),
       "notes.bsp: shorter than its file record"},
      {"an unknown key", earthToMars("[ephemeris]\nsource = \"spk\"\nkernel = [\"a.bsp\"]"),
       "ephemeris.kernel: unknown key"},
      {"spk_id without kernels", rockProblem + erfa + "\n" + rock + rockBounds,
       "custom_body.spk_id: needs its kernels"},
      {"spk_id and elements", rockProblem + spk + "\n" + rock + "eccentricity = 0.1\n" + rockBounds,
       "custom_body.eccentricity: not used: the body comes from the kernels"},
      {"spk_id not an integer",
       rockProblem + spk + "\n[custom_body]\nname = \"Rock\"\nspk_id = \"Ceres\"\n" + rockBounds,
       "custom_body.spk_id: expected a NAIF body code"},
      {"spk_id beyond 32 bits",
       rockProblem + spk + "\n[custom_body]\nname = \"Rock\"\nspk_id = 4294967296\n" + rockBounds,
       "custom_body.spk_id: expected a NAIF body code"},
      {"the custom body not in the kernels", rockProblem + spk + "\n" + rock + rockBounds,
       "the custom body (NAIF body 2000001): no kernel has NAIF body 2000001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = messageOf(c.text);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

// The fingerprint names the source and the kernels' contents: a problem on
// the mean elements keeps the one it had, any other source has its own.
TEST_F(EphemerisChoice, FingerprintNamesTheSourceAndTheKernels) {
  const std::string plain = problemFingerprint(load(earthToMars("")));
  EXPECT_EQ(plain,
            problemFingerprint(load(earthToMars("[ephemeris]\nsource = \"mean-elements\""))));
  const std::string theory = problemFingerprint(load(earthToMars(erfa)));
  const std::string kernels = problemFingerprint(load(earthToMars(spk)));
  const std::string moreKernels = problemFingerprint(
      load(earthToMars("[ephemeris]\nsource = \"spk\"\n"
                       "kernels = [\"kernels/planets_ltl.bsp\", \"kernels/small_body_big.bsp\"]")));
  EXPECT_NE(plain, theory);
  EXPECT_NE(plain, kernels);
  EXPECT_NE(theory, kernels);
  EXPECT_NE(kernels, moreKernels);
  // The same kernel elsewhere, by an absolute path: the same problem.
  EXPECT_EQ(kernels, problemFingerprint(
                         load(earthToMars("[ephemeris]\nsource = \"spk\"\nkernels = [\"" +
                                          (testKernels / "planets_ltl.bsp").string() + "\"]"))));
}

}  // namespace
}  // namespace varnoke
