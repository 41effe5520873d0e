// The example problems' objectives against a second route through the
// model: testdata/independent_objectives.py (its header says how it differs
// from the library) evaluated these vectors, drawn from each example's box.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "varnoke/problems/problem_file.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {
namespace {

struct ExampleCase {
  const char* problem;  // problems/<problem>.toml
  std::vector<double> x;
  double objective;  // from independent_objectives.py
};

const ExampleCase exampleCases[] = {
    {"earth_mars_rendezvous",
     {10444.320498, 5.385282, 0.461838, 0.066594, 326.397857, 0.142333},
     19.292706756238402},
    {"earth_mars_rendezvous",
     {10518.930995, 0.12273, 0.956286, 0.924813, 365.150387, 0.150731},
     6.7760421015820365},
    {"earth_mars_rendezvous",
     {10489.095849, 1.344172, 0.808563, 0.934213, 192.984718, 0.144113},
     25.984445120866997},
    {"earth_mars_rendezvous",
     {10637.998849, 2.383351, 0.509274, 0.634425, 306.944254, 0.630093},
     56.819363399548415},
    {"jupiter_orbit_insertion",
     {11828.958689, 3.328653, 0.729816, 0.268535, 146.174755, 586.155154, 955.409901, 861.771989,
      0.022232, 0.807351, 0.755352, 0.099252, 2.815172, 7.451009, 4.492029, -0.88036, 0.720343,
      -0.209701},
     114.7484981131837},
    {"jupiter_orbit_insertion",
     {11966.045362, 3.866934, 0.489072, 0.011084, 147.958046, 673.021198, 1059.865598, 972.691926,
      0.660551, 0.177647, 0.534025, 0.585368, 3.432624, 1.068344, 6.546527, 2.485606, -0.630565,
      2.175228},
     74.05707653488088},
    {"jupiter_orbit_insertion",
     {11909.717168, 1.827031, 0.294029, 0.160155, 367.39715, 668.026539, 574.57671, 983.097377,
      0.14319, 0.05219, 0.393681, 0.43462, 2.74736, 2.381366, 4.183693, -0.332442, 2.821739,
      -0.931621},
     118.14265263999238},
    {"jupiter_orbit_insertion",
     {12005.44463, 3.872265, 0.928577, 0.07583, 146.458346, 678.731125, 762.747393, 1041.451411,
      0.735153, 0.715629, 0.520874, 0.949456, 1.111605, 1.174849, 1.581025, 1.212306, 0.080004,
      2.170992},
     3259.480734515274},
    {"time_to_25_au",
     {12132.168707, 2.148423, 0.112808, 0.309764, 273.05556, 551.947551, 1376.262287, 0.3418,
      0.86123, 0.929141, 2.159285, 2.335339, -1.75682, 1.359201, 1.380491, 1.200962},
     3339.6199539378217},
    {"time_to_25_au",
     {12905.144658, 2.338755, 0.254981, 0.695459, 109.340508, 355.09748, 572.23469, 0.313775,
      0.478516, 0.983849, 4.180698, 1.400575, 0.714607, 1.308335, 8.791259, -2.67053},
     22727.7137979898},
    {"time_to_25_au",
     {12387.501197, 2.222993, 0.493372, 0.232475, 340.479674, 223.538653, 592.733054, 0.079525,
      0.931919, 0.404708, 1.751043, 4.523792, 2.692083, 1.970494, 21.569754, 1.301877},
     2854.370308319705},
    {"time_to_25_au",
     {12914.700537, 2.612953, 0.032235, 0.209316, 255.126611, 453.661431, 1059.260712, 0.550997,
      0.159413, 0.256752, 4.42048, 4.056713, -0.885426, -2.240296, 12.030944, -1.546779},
     811.9784862787619},
    // The best vector varnoke optimize found (docs/problems.md).
    {"earth_mars_rendezvous",
     {10526.178476229508, 2.3560770130524897, 0.9987126421477011, 0.42702567998497865,
      536.8495200279341, 0.5279948060174064},
     5.637658030874853},
    // The best vector varnoke optimize found (docs/problems.md).
    {"jupiter_orbit_insertion",
     {12132.05504854601, 4.44658105270351, 0.43896184249855874, 0.4926164165601726,
      159.58622413224208, 676.5639043723263, 840.149591790697, 1027.3112109251238,
      0.29279830060918216, 0.5237192229225599, 0.4680161811503223, 0.0643248556329509,
      2.449398912429534, 1.632578837817824, 1.2956566318803535, -1.6344776962478476,
      -1.5971420162963614, -1.1488757033598773},
     0.8716239019653138},
    // The best vector varnoke optimize found (docs/problems.md).
    {"time_to_25_au",
     {12745.707010939908, 5.677667346078538, 0.4091690262398269, 0.3808344570558778,
      146.06765959421062, 533.7829411462906, 443.9343088813642, 0.01, 0.24789848956265226,
      0.010000000052988128, 1.0735663509166928, 1.0500000000000314, -1.2049213622300239,
      -1.7436970442483932, 3.60726808831783, -1.5663921393867608},
     8.313716422067925},
};

TEST(ExampleProblems, AgreeWithASecondRouteThroughTheModel) {
  for (const ExampleCase& c : exampleCases) {
    SCOPED_TRACE(c.problem);
    const ProblemDefinition definition =
        loadProblem(std::string(VARNOKE_PROBLEMS_DIR) + "/" + c.problem + ".toml");
    TrajectoryEvaluator evaluator(definition.problem);
    ASSERT_EQ(c.x.size(), evaluator.vectorSize());
    for (std::size_t i = 0; i < c.x.size(); ++i) {
      EXPECT_GE(c.x[i], definition.box.lower[i]);
      EXPECT_LE(c.x[i], definition.box.upper[i]);
    }
    // Other algorithms (universal-variable Lambert arcs and propagation, a
    // stepped search for the distance), each converged to near rounding,
    // against the library's iterations that stop at their tolerances: they
    // agree to 1e-12 but for the Jupiter insertion of the best vector
    // (1e-10), the difference of two speeds of 30 km/s that the arrival
    // speed's last digits feed. 1e-9 relative.
    EXPECT_NEAR(evaluator.objective({c.x.data(), c.x.size()}), c.objective,
                1e-9 * std::fabs(c.objective));
  }
}

}  // namespace
}  // namespace varnoke
