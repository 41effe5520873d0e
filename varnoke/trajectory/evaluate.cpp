#include "varnoke/trajectory/evaluate.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

#include "varnoke/astro/bodies.h"
#include "varnoke/astro/constants.h"
#include "varnoke/trajectory/detail/legs.h"
#include "varnoke/transfer/time_to_radius.h"

namespace varnoke {

namespace {

constexpr double neverReachedObjective = 100000.0;
constexpr double penaltyDaysPerKmPerS = 3652.5;

// How far a sum lies beyond its threshold, 0 within it. Written as a
// comparison that is false for NaN, so that a NaN sum or threshold reaches
// the objective instead of being taken as within the budget.
double excessOver(double sum, double threshold) {
  const double excess = sum - threshold;
  return excess <= 0.0 ? 0.0 : excess;
}

// Days of penalty for the velocity-change sums beyond their thresholds;
// zero within both, growing linearly with the excess so that an optimiser
// is led back towards the budget.
double budgetPenaltyDays(const TrajectoryProblem& problem, const TrajectoryWorkspace& work) {
  const std::vector<double>& dv = work.deltaV;
  double total = 0.0;
  for (const double change : dv) total += change;
  double onboard = 0.0;
  for (std::size_t i = 1; i < dv.size(); ++i) onboard += dv[i];
  const double totalExcess = excessOver(total, problem.totalDeltaVThreshold);
  const double onboardExcess = excessOver(onboard, problem.onboardDeltaVThreshold);
  return (totalExcess + onboardExcess) * penaltyDaysPerKmPerS;
}

// Years from launch until the spacecraft, after a flyby of the last body,
// reaches the problem's target distance from the Sun.
double timeToReachDistanceObjective(DecisionVectorView x, const TrajectoryProblem& problem,
                                    TrajectoryWorkspace& work, const Vector3& arrivalVelocity) {
  const int n = static_cast<int>(problem.sequence.size());
  const int b = n - 1;
  const BodyCode code = problem.sequence[b];
  Vector3 outgoing;
  flybyOutgoingVelocity(arrivalVelocity, work.velocities[b],
                        flybyBodyRadius(code) * x.finalFlybyRadiusFactor(n),
                        gravitationalParameter(problem, code), x.finalFlybyPlaneAngle(n),
                        work.flybys[b - 1], outgoing);

  const double speedUnit = std::sqrt(sunMuOverAu);
  const Vector3& position = work.positions[b];
  const Vector3 r{position.x / auKm, position.y / auKm, position.z / auKm};
  const Vector3 v{outgoing.x / speedUnit, outgoing.y / speedUnit, outgoing.z / speedUnit};
  const RadiusCrossing crossing = timeToRadius(r, v, problem.targetDistance);
  if (crossing.outcome == RadiusOutcome::neverReached) return neverReachedObjective;

  const double days = crossing.time * (auKm / speedUnit) / 60.0 / 60.0 / 24.0;
  double budgetAndLegs = budgetPenaltyDays(problem, work);
  for (int i = 0; i < n - 1; ++i) budgetAndLegs += x.legDuration(i);
  return (days + budgetAndLegs) / daysPerYear;
}

}  // namespace

void checkProblem(const TrajectoryProblem& problem) {
  if (problem.sequence.size() < 2) {
    throw std::invalid_argument("a trajectory problem needs a sequence of at least two bodies");
  }
}

std::optional<double> evaluateTrajectory(DecisionVectorView x, const TrajectoryProblem& problem,
                                         TrajectoryWorkspace& work) {
  checkProblem(problem);
  const std::size_t bodies = problem.sequence.size();
  if (x.size() != decisionVectorSize(problem)) {
    throw std::invalid_argument("the decision vector's length does not fit the problem");
  }
  if (work.epochs.size() != bodies || work.positions.size() != bodies ||
      work.velocities.size() != bodies || work.deltaV.size() != bodies + 1 ||
      work.legs.size() != bodies - 1 || work.flybys.size() != bodies - 1) {
    throw std::invalid_argument("the workspace was sized for another problem");
  }

  const int n = static_cast<int>(bodies);
  encounterStates(x, problem, work);

  Vector3 velocity;
  departureLeg(x, problem, work, velocity);
  for (int k = 0; k + 2 < n; ++k) {
    const Vector3 incoming = velocity;
    flybyLeg(x, problem, work, k, incoming, velocity);
  }
  arrivalDeltaV(problem, work, velocity);

  std::vector<double>& dv = work.deltaV;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += dv[i];
  for (int i = n; i > 0; --i) dv[i] = dv[i - 1];
  dv[0] = x.launchExcessSpeed();

  double objective;
  switch (problem.objectiveKind) {
    case ObjectiveKind::orbitInsertion:
    case ObjectiveKind::rendezvous:
      objective = sum;
      break;
    case ObjectiveKind::orbitInsertionPlusLaunch:
    case ObjectiveKind::rendezvousPlusLaunch:
      objective = sum + x.launchExcessSpeed();
      break;
    case ObjectiveKind::timeToDistance:
      objective = timeToReachDistanceObjective(x, problem, work, velocity);
      break;
    default:
      return std::nullopt;
  }
  // Which NaN an operation on two NaN gives depends on the order in which
  // the compiler hands the operands to a commutative instruction; a NaN
  // objective is always the positive quiet NaN, whatever the build.
  if (std::isnan(objective)) return std::numeric_limits<double>::quiet_NaN();
  return objective;
}

}  // namespace varnoke
