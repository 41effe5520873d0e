#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "astro/constants.h"
#include "astro/vector.h"

namespace varnoke {

// What the objective of a trajectory problem measures.
enum ObjectiveKind : std::int32_t {
  OrbitInsertion = 0,            // manoeuvres + insertion into the target orbit
  OrbitInsertionWithLaunch = 1,  // the same plus the launch excess speed
  Rendezvous = 2,                // manoeuvres + speed relative to the last body
  RendezvousWithLaunch = 3,      // the same plus the launch excess speed
  TimeToReachDistance = 5,       // years until a heliocentric distance is reached
};

// One candidate trajectory over a sequence of n bodies: 4n - 2 doubles (and
// two more for TimeToReachDistance, the parameters of the flyby of the last
// body). Leg i runs from body i to body i + 1; the flyby k is that of body
// k + 1. The accessors name the layout so that no caller indexes by hand.
struct DecisionVector {
  std::vector<double> entries;

  double departureEpoch() const { return entries[0]; }     // MJD2000 days
  double launchExcessSpeed() const { return entries[1]; }  // km/s
  double launchU() const { return entries[2]; }            // in-plane angle 2 pi u
  double launchV() const { return entries[3]; }  // out-of-plane angle acos(2 v - 1) - pi/2
  double legDuration(int i) const { return entries[4 + i]; }  // days
  double manoeuvreFraction(int n, int i) const { return entries[n + 3 + i]; }
  double flybyRadiusFactor(int n, int k) const { return entries[2 * n + 2 + k]; }
  double flybyPlaneAngle(int n, int k) const { return entries[3 * n + k]; }  // rad
  // The flyby of the last body that TimeToReachDistance makes.
  double finalFlybyRadiusFactor(int n) const { return entries[4 * n - 2]; }
  double finalFlybyPlaneAngle(int n) const { return entries[4 * n - 1]; }  // rad
};

// Length of the decision vector for n bodies and an objective kind.
inline std::size_t decisionVectorSize(int n, ObjectiveKind kind) {
  return static_cast<std::size_t>(4 * n - 2 + (kind == TimeToReachDistance ? 2 : 0));
}

// A trajectory problem and the work arrays of one evaluation. The sequence
// has n >= 2 codes; positions and velocities hold n entries and deltaV n + 1
// before an evaluation starts, which only writes into them.
struct TrajectoryProblem {
  ObjectiveKind objectiveKind = Rendezvous;
  std::vector<BodyCode> sequence;
  double targetEccentricity = 0.0;      // orbit insertion only
  double targetPericentreRadius = 0.0;  // km, orbit insertion only
  // a (AU), e, i, raan, argument of pericentre, mean anomaly (degrees).
  double customElements[6] = {};
  double customEpoch = 0.0;             // MJD of customElements
  double customMu = 0.0;                // km^3/s^2
  double targetDistance = 0.0;          // AU, TimeToReachDistance only
  double totalDeltaVThreshold = 0.0;    // km/s, TimeToReachDistance only
  double onboardDeltaVThreshold = 0.0;  // km/s, TimeToReachDistance only
  std::vector<Vector3> positions;       // km, body i at its encounter
  std::vector<Vector3> velocities;      // km/s, body i at its encounter
  std::vector<double> deltaV;           // km/s, in flight order after evaluation
};

// Sizes the work arrays for the problem's sequence, deltaV all zero.
inline void sizeWorkArrays(TrajectoryProblem& problem) {
  const std::size_t n = problem.sequence.size();
  problem.positions.assign(n, Vector3{0.0, 0.0, 0.0});
  problem.velocities.assign(n, Vector3{0.0, 0.0, 0.0});
  problem.deltaV.assign(n + 1, 0.0);
}

// Gravitational parameter (km^3/s^2) of a body of the problem: the table for
// codes 0 to 8, customMu for custom bodies; NaN where neither has one
// (Pluto, negative codes), so that such a problem evaluates to NaN.
double gravitationalParameter(const TrajectoryProblem& problem, BodyCode code);

// Radius (km) of a body that can be flown by: codes 1 to 6; NaN for every
// other code, so that a flyby of a body without a radius evaluates to NaN.
double flybyBodyRadius(BodyCode code);

}  // namespace varnoke
