#pragma once

#include <cstddef>
#include <limits>

#include "varnoke/astro/bodies.h"
#include "varnoke/astro/constants.h"
#include "varnoke/astro/detail/lanes.h"
#include "varnoke/ephemeris/detail/custom_body.h"
#include "varnoke/ephemeris/detail/planets.h"
#include "varnoke/trajectory/detail/legs.h"
#include "varnoke/trajectory/problem.h"
#include "varnoke/trajectory/workspace.h"
#include "varnoke/transfer/time_to_radius.h"

// evaluateTrajectory over any lane type D, for a problem already checked,
// with X the decision vector (DecisionVectorView for double, LaneVectors
// for lanes).
namespace varnoke {
namespace detail {

constexpr double neverReachedObjective = 100000.0;
constexpr double penaltyDaysPerKmPerS = 3652.5;

// How far a sum lies beyond its threshold, 0 within it. Written as a
// comparison that is false for NaN, so that a NaN sum or threshold reaches
// the objective instead of being taken as within the budget.
template <class D>
D excessOver(const D& sum, double threshold) {
  const D excess = sum - threshold;
  return select(excess <= 0.0, D(0.0), excess);
}

// Days of penalty for the velocity-change sums beyond their thresholds;
// zero within both, growing linearly with the excess so that an optimiser
// is led back towards the budget.
template <class D>
D budgetPenaltyDays(const TrajectoryProblem& problem, const BasicTrajectoryWorkspace<D>& work) {
  const std::vector<D>& dv = work.deltaV;
  D total = 0.0;
  for (const D& change : dv) total += change;
  D onboard = 0.0;
  for (std::size_t i = 1; i < dv.size(); ++i) onboard += dv[i];
  const D totalExcess = excessOver(total, problem.totalDeltaVThreshold);
  const D onboardExcess = excessOver(onboard, problem.onboardDeltaVThreshold);
  return (totalExcess + onboardExcess) * penaltyDaysPerKmPerS;
}

// timeToRadius lane by lane, its branches differing from vector to vector:
// the times, and where the distance is never reached.
inline double timeToRadiusOf(const Vector3& r, const Vector3& v, double distance,
                             bool& neverReached) {
  const RadiusCrossing crossing = timeToRadius(r, v, distance);
  neverReached = crossing.outcome == RadiusOutcome::neverReached;
  return crossing.time;
}
template <int N>
Lanes<N> timeToRadiusOf(const BasicVector3<Lanes<N>>& r, const BasicVector3<Lanes<N>>& v,
                        double distance, LaneMask<N>& neverReached) {
  Lanes<N> tau;
  for (int l = 0; l < N; ++l) {
    const RadiusCrossing crossing = timeToRadius(lane(r, l), lane(v, l), distance);
    setLane(tau, l, crossing.time);
    setLane(neverReached, l, crossing.outcome == RadiusOutcome::neverReached);
  }
  return tau;
}

// Years from launch until the spacecraft, after a flyby of the last body,
// reaches the problem's target distance from the Sun.
template <class D, class X>
D timeToReachDistanceObjective(const X& x, const TrajectoryProblem& problem,
                               BasicTrajectoryWorkspace<D>& work,
                               const BasicVector3<D>& arrivalVelocity) {
  const int n = static_cast<int>(problem.sequence.size());
  const int b = n - 1;
  const BodyCode code = problem.sequence[b];
  BasicVector3<D> outgoing;
  flybyOutgoingVelocityKernel(arrivalVelocity, work.velocities[b],
                              D(flybyBodyRadius(code) * x.finalFlybyRadiusFactor(n)),
                              gravitationalParameter(problem, code), x.finalFlybyPlaneAngle(n),
                              work.flybys[b - 1], outgoing);

  const double speedUnit = std::sqrt(sunMuOverAu);
  const BasicVector3<D>& position = work.positions[b];
  const BasicVector3<D> r{position.x / auKm, position.y / auKm, position.z / auKm};
  const BasicVector3<D> v{outgoing.x / speedUnit, outgoing.y / speedUnit, outgoing.z / speedUnit};
  MaskOf<D> neverReached;
  const D tau = timeToRadiusOf(r, v, problem.targetDistance, neverReached);
  if (allOf(neverReached)) return neverReachedObjective;

  const D days = tau * (auKm / speedUnit) / 60.0 / 60.0 / 24.0;
  D budgetAndLegs = budgetPenaltyDays(problem, work);
  for (int i = 0; i < n - 1; ++i) budgetAndLegs += x.legDuration(i);
  return select(neverReached, D(neverReachedObjective), (days + budgetAndLegs) / daysPerYear);
}

template <class D, class X>
void encounterStatesKernel(const X& x, const TrajectoryProblem& problem,
                           BasicTrajectoryWorkspace<D>& work) {
  const std::size_t n = problem.sequence.size();
  D t = x.departureEpoch();
  for (std::size_t i = 0; i < n; ++i) {
    const BodyCode code = problem.sequence[i];
    work.epochs[i] = t;
    if (code < firstCustomBody) {
      planetEphemeris(t, code, work.positions[i], work.velocities[i]);
    } else {
      customBodyEphemeris(t, problem.customEpoch, problem.customElements,
                          work.positions[i], work.velocities[i]);
    }
    if (i + 1 < n) t += x.legDuration(static_cast<int>(i));
  }
}

// The evaluation after the checks of evaluateTrajectory.
template <class D, class X>
void evaluateCheckedTrajectory(const X& x, const TrajectoryProblem& problem,
                               BasicTrajectoryWorkspace<D>& work, D& objective) {
  const int n = static_cast<int>(problem.sequence.size());
  encounterStatesKernel(x, problem, work);

  BasicVector3<D> velocity;
  departureLegKernel(x, problem, work, velocity);
  for (int k = 0; k + 2 < n; ++k) {
    const BasicVector3<D> incoming = velocity;
    flybyLegKernel(x, problem, work, k, incoming, velocity);
  }
  arrivalDeltaVKernel(problem, work, velocity);

  std::vector<D>& dv = work.deltaV;
  D sum = 0.0;
  for (int i = 0; i < n; ++i) sum += dv[i];
  for (int i = n; i > 0; --i) dv[i] = dv[i - 1];
  dv[0] = x.launchExcessSpeed();

  switch (problem.objectiveKind) {
    case ObjectiveKind::OrbitInsertion:
    case ObjectiveKind::Rendezvous:
      objective = sum;
      break;
    case ObjectiveKind::OrbitInsertionPlusLaunch:
    case ObjectiveKind::RendezvousPlusLaunch:
      objective = sum + x.launchExcessSpeed();
      break;
    case ObjectiveKind::TimeToDistance:
      objective = timeToReachDistanceObjective(x, problem, work, velocity);
      break;
    default:
      return;  // left as the caller set it
  }
  // Which NaN an operation on two NaN gives depends on the order in which
  // the compiler hands the operands to a commutative instruction, and that
  // order differs between the single and the lockstep evaluation; a NaN
  // objective is therefore always the positive quiet NaN.
  const D nan = std::numeric_limits<double>::quiet_NaN();
  objective = select(objective != objective, nan, objective);
}

}  // namespace detail
}  // namespace varnoke
