#pragma once

#include <cstddef>
#include <vector>

#include "varnoke/astro/vector.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

// The states below are of doubles for users (LaunchState, LegState,
// FlybyState, TrajectoryWorkspace); the library also holds them in its lane
// types to evaluate several vectors at once.

// What the launch of one evaluation set: the excess velocity that the
// decision vector's speed and angles give (a frame of the departure body's
// velocity and orbit normal).
template <class Real>
struct BasicLaunchState {
  Real inPlaneAngle = 0.0;                           // rad, 2 pi u
  Real outOfPlaneAngle = 0.0;                        // rad, acos(2 v - 1) - pi / 2
  BasicVector3<Real> excessVelocity{0.0, 0.0, 0.0};  // km/s, relative to the departure body
};
using LaunchState = BasicLaunchState<double>;

// What one leg of one evaluation passed through: a coast from its first
// body, the manoeuvre, and the transfer arc to its second body.
template <class Real>
struct BasicLegState {
  BasicVector3<Real> departureVelocity{0.0, 0.0, 0.0};  // km/s, heliocentric, after launch or flyby
  Real coastDays = 0.0;  // eta T, from the first body to the manoeuvre
  BasicVector3<Real> manoeuvrePosition{0.0, 0.0, 0.0};        // km, heliocentric
  BasicVector3<Real> velocityBeforeManoeuvre{0.0, 0.0, 0.0};  // km/s, end of the coast
  BasicVector3<Real> velocityAfterManoeuvre{0.0, 0.0, 0.0};   // km/s, start of the transfer arc
  Real arcDays = 0.0;  // (1 - eta) T, the transfer arc's time of flight
  BasicVector3<Real> arrivalVelocity{0.0, 0.0, 0.0};  // km/s, heliocentric, at the second body
};
using LegState = BasicLegState<double>;

// What one unpowered flyby of one evaluation did.
template <class Real>
struct BasicFlybyState {
  BasicVector3<Real> incomingRelativeVelocity{0.0, 0.0, 0.0};  // km/s, relative to the body
  BasicVector3<Real> outgoingRelativeVelocity{0.0, 0.0, 0.0};  // km/s, relative to the body
  Real pericentreRadius = 0.0;                                 // km
  Real turnAngle = 0.0;  // rad, between the two relative velocities
};
using FlybyState = BasicFlybyState<double>;

// What one evaluation of a problem writes, sized once for its sequence of n
// bodies and reused by every later evaluation of that problem. Besides the
// objective's inputs it keeps every intermediate state that the legs pass
// through, written in place, so that the trajectory can be described
// without a second computation and the evaluation allocates nothing.
template <class Real>
struct BasicTrajectoryWorkspace {
  // Zero-filled work arrays for the problem's sequence.
  explicit BasicTrajectoryWorkspace(const TrajectoryProblem& problem)
      : epochs(problem.sequence.size(), 0.0),
        positions(problem.sequence.size(), BasicVector3<Real>{0.0, 0.0, 0.0}),
        velocities(problem.sequence.size(), BasicVector3<Real>{0.0, 0.0, 0.0}),
        deltaV(problem.sequence.size() + 1, 0.0),
        legs(problem.sequence.empty() ? 0 : problem.sequence.size() - 1),
        flybys(legs.size()) {}

  std::vector<Real> epochs;                    // MJD2000, body i's encounter
  std::vector<BasicVector3<Real>> positions;   // km, body i at its encounter
  std::vector<BasicVector3<Real>> velocities;  // km/s, body i at its encounter
  std::vector<Real> deltaV;  // km/s, n + 1 entries, in flight order after evaluation
  BasicLaunchState<Real> launch;
  std::vector<BasicLegState<Real>> legs;  // n - 1, leg i from body i to body i + 1
  // n - 1, flyby k of body k + 1; that of the last body only for
  // TimeToDistance, the entry is left as it was otherwise.
  std::vector<BasicFlybyState<Real>> flybys;
  Real arrivalRelativeSpeed = 0.0;  // km/s, at the last body
};
using TrajectoryWorkspace = BasicTrajectoryWorkspace<double>;

}  // namespace varnoke
