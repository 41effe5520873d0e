/*
 * Turns the leg states that an evaluation left in a workspace into dated points, and a single
 * heliocentric state into its period and one revolution of positions. Both samplers hand
 * appendConic a start state, a time span and the vector to extend. sampleOrbit takes its span from
 * orbitalPeriod, whose NaN marks a state without an ellipse.
 */
#include "varnoke/trajectory/path.h"

#include <cmath>
#include <limits>

#include "varnoke/astro/constants.h"
#include "varnoke/transfer/propagate.h"

namespace varnoke {

namespace {

// Appends samples + 1 points of the conic through (r0, v0) over `days`
// from the epoch start, each propagated from (r0, v0) itself so that no
// error accumulates from step to step.
void appendConic(const Vector3& r0, const Vector3& v0, double start, double days, int samples,
                 std::vector<PathPoint>& path) {
  for (int j = 0; j <= samples; ++j) {
    // With days = 90 and samples = 3 the points lie at 0, 30, 60 and 90 days.
    const double t = days * j / samples;
    PathPoint point;
    point.mjd2000 = start + t;
    point.position = propagateTwoBody(r0, v0, t * secondsPerDay, sunMu).position;
    path.push_back(point);
  }
}

}  // namespace

std::vector<PathPoint> sampleTrajectoryPath(const TrajectoryWorkspace& work, int samples) {
  std::vector<PathPoint> path;
  path.reserve(work.legs.size() * 2 * (samples + 1));
  for (std::size_t i = 0; i < work.legs.size(); ++i) {
    const LegState& leg = work.legs[i];
    // The coast ends and the arc begins at this epoch, so each manoeuvre appears twice in the
    // path.
    const double manoeuvreEpoch = work.epochs[i] + leg.coastDays;
    appendConic(work.positions[i], leg.departureVelocity, work.epochs[i], leg.coastDays, samples,
                path);
    appendConic(leg.manoeuvrePosition, leg.velocityAfterManoeuvre, manoeuvreEpoch, leg.arcDays,
                samples, path);
  }
  return path;
}

double orbitalPeriod(const Vector3& position, const Vector3& velocity) {
  const double r = norm(position);
  const double v = norm(velocity);
  // Vis-viva solved for the semi-major axis: on a circle v^2 / mu = 1 / r, which gives a = r;
  // above escape speed a is negative.
  const double a = 1.0 / (2.0 / r - v * v / sunMu);
  // The negated comparison also catches a NaN, which a <= 0.0 would let through.
  if (!(a > 0.0) || !std::isfinite(a)) return std::numeric_limits<double>::quiet_NaN();
  return twoPi * std::sqrt(a * a * a / sunMu) / secondsPerDay;
}

std::vector<Vector3> sampleOrbit(const Vector3& position, const Vector3& velocity, int samples) {
  const double period = orbitalPeriod(position, velocity);
  std::vector<Vector3> orbit;
  if (std::isnan(period)) return orbit;
  std::vector<PathPoint> points;
  appendConic(position, velocity, 0.0, period, samples, points);
  orbit.reserve(points.size());
  for (const PathPoint& point : points) orbit.push_back(point.position);
  return orbit;
}

}  // namespace varnoke
