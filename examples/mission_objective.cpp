// Evaluates the fixed mission for one decision vector and prints the
// manoeuvres that make up its objective.

#include <cstdio>

#include "gateway/mission.h"
#include "trajectory/evaluate.h"

int main() {
  // Departure epoch, launch speed and direction, five leg durations, five
  // manoeuvre fractions, four flyby radius factors, four plane angles.
  const varnoke::DecisionVector x{{1542.65, 4.48, 0.68, 0.22, 365.0, 707.0, 257.0, 730.0, 1850.0,
                                   0.33, 0.07, 0.72, 0.18, 0.43, 1.86, 1.05, 2.02, 1.05, -0.97,
                                   0.42, -1.84, 0.30}};

  varnoke::TrajectoryProblem problem = varnoke::missionProblem();
  double objective = 0.0;
  varnoke::evaluateTrajectory(x, problem, objective);

  std::printf("launch excess speed  %8.4f km/s (not counted)\n", problem.deltaV[0]);
  for (int leg = 0; leg < 5; ++leg) {
    std::printf("manoeuvre on leg %d   %8.4f km/s\n", leg, problem.deltaV[1 + leg]);
  }
  std::printf("arrival speed        %8.4f km/s\n", problem.deltaV[6]);
  std::printf("objective            %.17g km/s\n", objective);
  return 0;
}
