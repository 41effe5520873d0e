/*
 * Evaluates a decision vector and rewrites the states left in the evaluator's workspace as a
 * record with names, calendar dates and angles in degrees. The indices tie it together: leg i runs
 * from body i to body i + 1, flyby k is at body k + 1, and the velocity changes start with the
 * launch, so leg i has entry i + 1. For timeToDistance the record goes on past the last body,
 * whose flyby must be described before the crossing of the target distance can be worked out from
 * it.
 */
#include "varnoke/trajectory/description.h"

#include <cmath>
#include <limits>

#include "varnoke/astro/bodies.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/transfer/propagate.h"
#include "varnoke/transfer/time_to_radius.h"

namespace varnoke {

namespace {

constexpr double degreesPerRadian = degreesPerHalfTurn / pi;

Epoch epochOf(double mjd2000) { return {mjd2000, calendarDate(mjd2000)}; }

// The caller's name applies to custom codes alone, so a planet keeps its own name; an empty name
// falls back to bodyName.
std::string nameOf(BodyCode code, const std::string& customBodyName) {
  return code >= firstCustomBody && !customBodyName.empty() ? customBodyName : bodyName(code);
}

// Fills in what belongs to the body. The spacecraft's two velocities stay zero until the caller
// sets them, since the legs they come from differ between launch, flyby and arrival.
EncounterState encounterOf(const TrajectoryProblem& problem, const TrajectoryWorkspace& work,
                           std::size_t i, const std::string& customBodyName) {
  EncounterState state;
  state.body = problem.sequence[i];
  state.bodyName = nameOf(state.body, customBodyName);
  state.epoch = epochOf(work.epochs[i]);
  state.bodyPosition = work.positions[i];
  state.bodyVelocity = work.velocities[i];
  return state;
}

const char* countedAtArrival(ObjectiveKind kind) {
  switch (kind) {
    case ObjectiveKind::orbitInsertion:
    case ObjectiveKind::orbitInsertionPlusLaunch:
      return "insertion into the target orbit";
    case ObjectiveKind::rendezvous:
    case ObjectiveKind::rendezvousPlusLaunch:
      return "speed relative to the body (rendezvous)";
    default:
      // describeTrajectory compares with this very word to set counted, so the two texts must
      // change together.
      return "nothing";
  }
}

}  // namespace

TrajectoryDescription describeTrajectory(TrajectoryEvaluator& evaluator, DecisionVectorView x,
                                         const std::string& customBodyName) {
  TrajectoryDescription description;
  // Must come before the workspace is read: it fills the states used below, and it throws for a
  // vector of the wrong length before anything is described.
  description.objective = evaluator.objective(x);
  const TrajectoryProblem& problem = evaluator.problem();
  const TrajectoryWorkspace& work = evaluator.workspace();
  const std::size_t n = problem.sequence.size();
  description.objectiveKind = problem.objectiveKind;
  description.deltaV = work.deltaV;

  LaunchDescription& launch = description.launch;
  launch.encounter = encounterOf(problem, work, 0, customBodyName);
  launch.encounter.spacecraftVelocityIn = work.velocities[0];
  launch.encounter.spacecraftVelocityOut = work.legs[0].departureVelocity;
  launch.excessSpeed = x.launchExcessSpeed();
  launch.inPlaneAngle = work.launch.inPlaneAngle * degreesPerRadian;
  launch.outOfPlaneAngle = work.launch.outOfPlaneAngle * degreesPerRadian;
  launch.excessVelocity = work.launch.excessVelocity;
  launch.counted = problem.objectiveKind == ObjectiveKind::orbitInsertionPlusLaunch ||
                   problem.objectiveKind == ObjectiveKind::rendezvousPlusLaunch;

  for (std::size_t i = 0; i + 1 < n; ++i) {
    const LegState& state = work.legs[i];
    LegDescription leg;
    leg.index = static_cast<int>(i);
    leg.from = problem.sequence[i];
    leg.to = problem.sequence[i + 1];
    leg.fromName = nameOf(leg.from, customBodyName);
    leg.toName = nameOf(leg.to, customBodyName);
    leg.duration = x.legDuration(leg.index);
    leg.coastTime = state.coastDays;
    // The coast starts at body i: a leg that leaves on day 3000 and coasts 45 days has its
    // manoeuvre on day 3045.
    leg.manoeuvreEpoch = epochOf(work.epochs[i] + state.coastDays);
    leg.manoeuvrePosition = state.manoeuvrePosition;
    leg.velocityBefore = state.velocityBeforeManoeuvre;
    leg.velocityAfter = state.velocityAfterManoeuvre;
    // Entry 0 is the launch excess speed, so the manoeuvres start at 1. With four bodies they are
    // entries 1 to 3, and the arrival has entry 4.
    leg.deltaV = work.deltaV[i + 1];
    leg.arcTime = state.arcDays;
    description.legs.push_back(leg);
  }

  // Flyby k of body k + 1: between two legs, and of the last body for
  // timeToDistance.
  const std::size_t flybys =
      n - 2 + (problem.objectiveKind == ObjectiveKind::timeToDistance ? 1 : 0);
  // Four bodies have two flybys; three bodies have one, or two for timeToDistance. The sequence
  // needs at least two bodies, as n - 2 is unsigned.
  for (std::size_t k = 0; k < flybys; ++k) {
    const FlybyState& state = work.flybys[k];
    const std::size_t b = k + 1;
    FlybyDescription flyby;
    flyby.encounter = encounterOf(problem, work, b, customBodyName);
    flyby.encounter.spacecraftVelocityIn = work.legs[k].arrivalVelocity;
    // Between two legs the next one starts with the outgoing velocity.
    const Vector3& body = work.velocities[b];
    const Vector3& relative = state.outgoingRelativeVelocity;
    // No leg starts at the last body, so there the heliocentric velocity is put together from the
    // body's own and the outgoing relative one.
    flyby.encounter.spacecraftVelocityOut =
        b + 1 < n ? work.legs[b].departureVelocity
                  : Vector3{body.x + relative.x, body.y + relative.y, body.z + relative.z};
    flyby.incomingRelativeSpeed = norm(state.incomingRelativeVelocity);
    flyby.outgoingRelativeSpeed = norm(state.outgoingRelativeVelocity);
    flyby.pericentreRadius = state.pericentreRadius;
    // The pericentre is measured from the body's centre: 9078 km at a body of radius 6052 km is an
    // altitude of 3026 km.
    flyby.altitude = state.pericentreRadius - flybyBodyRadius(flyby.encounter.body);
    flyby.turnAngle = state.turnAngle * degreesPerRadian;
    description.flybys.push_back(flyby);
  }

  ArrivalDescription& arrival = description.arrival;
  arrival.encounter = encounterOf(problem, work, n - 1, customBodyName);
  arrival.encounter.spacecraftVelocityIn = work.legs[n - 2].arrivalVelocity;
  // The velocity is left as it came in, for timeToDistance too; what follows that flyby is in the
  // last entry of flybys.
  arrival.encounter.spacecraftVelocityOut = work.legs[n - 2].arrivalVelocity;
  arrival.relativeSpeed = work.arrivalRelativeSpeed;
  arrival.deltaV = work.deltaV[n];
  arrival.countedAs = countedAtArrival(problem.objectiveKind);
  arrival.counted = arrival.countedAs != std::string("nothing");

  if (problem.objectiveKind == ObjectiveKind::timeToDistance) {
    // The evaluation's own steps on the states it kept, so the same bits.
    TrajectoryDescription::Distance& distance = description.distance;
    distance.au = problem.targetDistance;
    const FlybyDescription& last = description.flybys.back();
    // timeToRadius is given lengths in AU and speeds in this unit, so its time comes back in units
    // of auKm / speedUnit seconds.
    const double speedUnit = std::sqrt(sunMuOverAu);
    const Vector3& position = last.encounter.bodyPosition;
    const Vector3& outgoing = last.encounter.spacecraftVelocityOut;
    const Vector3 r{position.x / auKm, position.y / auKm, position.z / auKm};
    const Vector3 v{outgoing.x / speedUnit, outgoing.y / speedUnit, outgoing.z / speedUnit};
    const RadiusCrossing crossing = timeToRadius(r, v, problem.targetDistance);
    distance.reached = crossing.outcome != RadiusOutcome::neverReached;
    // The three divisions turn seconds into days. One division by 86400 could round differently
    // and lose the equality with the evaluation.
    distance.days = distance.reached ? crossing.time * (auKm / speedUnit) / 60.0 / 60.0 / 24.0
                                     : std::numeric_limits<double>::quiet_NaN();
    distance.epoch = epochOf(last.encounter.epoch.mjd2000 + distance.days);
    // Works from the unscaled state in km and km/s. When the distance is never reached, the NaN in
    // days carries over to the epoch and the position.
    distance.position =
        propagateTwoBody(position, outgoing, distance.days * secondsPerDay, sunMu).position;
  }
  return description;
}

}  // namespace varnoke
