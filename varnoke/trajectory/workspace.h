#pragma once

#include <cstddef>
#include <vector>

#include "varnoke/astro/vector.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

// What the launch of one evaluation set: the excess velocity that the
// decision vector's speed and angles give (a frame of the departure body's
// velocity and orbit normal).
struct LaunchState {
  double inPlaneAngle = 0.0;              // rad, 2 pi u
  double outOfPlaneAngle = 0.0;           // rad, acos(2 v - 1) - pi / 2
  Vector3 excessVelocity{0.0, 0.0, 0.0};  // km/s, relative to the departure body
};

// What one leg of one evaluation passed through: a coast from its first
// body, the manoeuvre, and the transfer arc to its second body.
struct LegState {
  Vector3 departureVelocity{0.0, 0.0, 0.0};        // km/s, heliocentric, after launch or flyby
  double coastDays = 0.0;                          // eta T, from the first body to the manoeuvre
  Vector3 manoeuvrePosition{0.0, 0.0, 0.0};        // km, heliocentric
  Vector3 velocityBeforeManoeuvre{0.0, 0.0, 0.0};  // km/s, end of the coast
  Vector3 velocityAfterManoeuvre{0.0, 0.0, 0.0};   // km/s, start of the transfer arc
  double arcDays = 0.0;                            // (1 - eta) T, the transfer arc's time of flight
  Vector3 arrivalVelocity{0.0, 0.0, 0.0};          // km/s, heliocentric, at the second body
};

// What one unpowered flyby of one evaluation did.
struct FlybyState {
  Vector3 incomingRelativeVelocity{0.0, 0.0, 0.0};  // km/s, relative to the body
  Vector3 outgoingRelativeVelocity{0.0, 0.0, 0.0};  // km/s, relative to the body
  double pericentreRadius = 0.0;                    // km
  double turnAngle = 0.0;                           // rad, between the two relative velocities
};

// What one evaluation of a problem writes, sized once for its sequence of n
// bodies and reused by every later evaluation of that problem. Besides the
// objective's inputs it keeps every intermediate state that the legs pass
// through, written in place, so that the trajectory can be described
// without a second computation and the evaluation allocates nothing.
struct TrajectoryWorkspace {
  // Zero-filled work arrays for the problem's sequence.
  explicit TrajectoryWorkspace(const TrajectoryProblem& problem)
      : epochs(problem.sequence.size(), 0.0),
        positions(problem.sequence.size(), Vector3{0.0, 0.0, 0.0}),
        velocities(problem.sequence.size(), Vector3{0.0, 0.0, 0.0}),
        deltaV(problem.sequence.size() + 1, 0.0),
        legs(problem.sequence.empty() ? 0 : problem.sequence.size() - 1),
        flybys(legs.size()) {}

  std::vector<double> epochs;       // MJD2000, body i's encounter
  std::vector<Vector3> positions;   // km, body i at its encounter
  std::vector<Vector3> velocities;  // km/s, body i at its encounter
  std::vector<double> deltaV;       // km/s, n + 1 entries, in flight order after evaluation
  LaunchState launch;
  std::vector<LegState> legs;  // n - 1, leg i from body i to body i + 1
  // n - 1, flyby k of body k + 1; that of the last body only for
  // timeToDistance, the entry is left as it was otherwise.
  std::vector<FlybyState> flybys;
  double arrivalRelativeSpeed = 0.0;  // km/s, at the last body
};

}  // namespace varnoke
