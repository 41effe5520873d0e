// Evaluates the fixed mission for one decision vector and prints the
// manoeuvres that make up its objective.

#include <varnoke/mission/mission.h>
#include <varnoke/trajectory/evaluator.h>

#include <cstdio>
#include <vector>

int main() {
  // Departure epoch, launch speed and direction, five leg durations, five
  // manoeuvre fractions, four flyby radius factors, four plane angles.
  // Any contiguous doubles will do (std::vector, std::array, std::span).
  const std::vector<double> x{1533.11,  4.11104,  0.737055, 0.766931, 365.242,  711.623,
                              260.904,  730.484,  1850.0,   0.396952, 0.804486, 0.278772,
                              0.137629, 0.404203, 2.82172,  1.05,     3.27727,  1.18023,
                              -1.52501, 1.80682,  -1.65377, -1.89387};

  varnoke::TrajectoryEvaluator evaluator(varnoke::missionProblem());
  const double objective = evaluator.objective(x);
  const std::vector<double>& deltaV = evaluator.workspace().deltaV;

  std::printf("launch excess speed  %8.4f km/s (not counted)\n", deltaV[0]);
  for (int leg = 0; leg < 5; ++leg) {
    std::printf("manoeuvre on leg %d   %8.4f km/s\n", leg, deltaV[1 + leg]);
  }
  std::printf("arrival speed        %8.4f km/s\n", deltaV[6]);
  std::printf("objective            %.17g km/s\n", objective);
  return 0;
}
