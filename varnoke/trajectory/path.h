#pragma once

#include <vector>

#include "varnoke/astro/vector.h"
#include "varnoke/trajectory/workspace.h"

namespace varnoke {

// A point of a sampled path.
struct PathPoint {
  double mjd2000 = 0.0;             // epoch, days
  Vector3 position{0.0, 0.0, 0.0};  // km, heliocentric
};

// The spacecraft's path over the evaluation that last wrote work: every
// leg's coast from its first body to the manoeuvre and its transfer arc to
// the second body, each sampled at `samples` equal steps of time (samples +
// 1 points, both ends included) by two-body propagation about the Sun from
// the states the evaluation kept. Consecutive pieces share their end
// points' epochs, so the path is continuous through every manoeuvre and
// flyby up to the accuracy of the propagation and of the Lambert arc.
//
// Given:
//   work      a workspace after an evaluation
//   samples   steps per coast and per arc, >= 1
// Returned (function value):
//   2 (samples + 1) points per leg, in flight order
//
// Out of domain: samples is not checked: 0 gives one NaN point per piece,
// a negative count throws std::length_error. A leg of NaN states gives NaN
// points.
std::vector<PathPoint> sampleTrajectoryPath(const TrajectoryWorkspace& work, int samples);

// One full revolution of the two-body ellipse about the Sun through a
// state, from that state on.
//
// Given:
//   position, velocity   heliocentric state (km, km/s)
//   samples              steps over the period, >= 1
// Returned (function value):
//   samples + 1 positions (km), the last one back at the start
//
// Out of domain: a state on no ellipse (unbound, or not finite) gives an
// empty vector.
std::vector<Vector3> sampleOrbit(const Vector3& position, const Vector3& velocity, int samples);

// The period of the two-body ellipse about the Sun through a state.
//
// Given:
//   position, velocity   heliocentric state (km, km/s)
// Returned (function value):
//                        the period (days)
//
// Out of domain: an unbound or non-finite state gives NaN.
double orbitalPeriod(const Vector3& position, const Vector3& velocity);

}  // namespace varnoke
