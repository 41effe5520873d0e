#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "varnoke/astro/constants.h"
#include "varnoke/ephemeris/source.h"

namespace varnoke {

// What the objective of a trajectory problem measures. Each kind has one
// word, which problem files, reports, JSON and the command line all use
// (objectiveKindName). The kinds are stored as 32-bit signed integers.
//
// A value outside the five enumerators (only a cast makes one) has no
// objective: its arrival change is 0, evaluateTrajectory returns no
// objective and TrajectoryEvaluator::objective 0.
enum class ObjectiveKind : std::int32_t {
  orbitInsertion,            // "orbit-insertion": manoeuvres + insertion into the target orbit
  orbitInsertionPlusLaunch,  // "orbit-insertion+launch": that plus the launch excess speed
  rendezvous,                // "rendezvous": manoeuvres + speed relative to the last body
  rendezvousPlusLaunch,      // "rendezvous+launch": that plus the launch excess speed
  timeToDistance,            // "time-to-distance": years until a distance from the Sun is reached
};

// The word of an objective kind: "orbit-insertion", "orbit-insertion+launch",
// "rendezvous", "rendezvous+launch" or "time-to-distance"; "unknown" for a
// value without an objective.
const char* objectiveKindName(ObjectiveKind kind);

// The kind that a word names (exactly as objectiveKindName spells it);
// false, and kind untouched, for any other word.
bool parseObjectiveKind(std::string_view word, ObjectiveKind& kind);

// One candidate trajectory over a sequence of n bodies, seen in place: 4n - 2
// doubles (and two more for timeToDistance, the parameters of the flyby
// of the last body) that the caller owns. Leg i runs from body i to body
// i + 1; the flyby k is that of body k + 1. The accessors name the layout so
// that no caller indexes by hand; none checks its index.
class DecisionVectorView {
 public:
  DecisionVectorView(const double* entries, std::size_t size) : entries_(entries), size_(size) {}

  // Any contiguous range of doubles with data() and size(), as std::span
  // takes one: std::vector<double>, std::array<double, N>, std::span, a
  // DecisionVector's entries. Nothing is copied: the range must outlive
  // the view.
  template <typename Range,
            typename = std::enable_if_t<
                std::is_same_v<decltype(std::declval<const Range&>().data()), const double*> &&
                std::is_convertible_v<decltype(std::declval<const Range&>().size()), std::size_t>>>
  DecisionVectorView(const Range& entries) : DecisionVectorView(entries.data(), entries.size()) {}

  const double* data() const { return entries_; }
  std::size_t size() const { return size_; }
  double operator[](std::size_t i) const { return entries_[i]; }

  double departureEpoch() const { return entries_[0]; }     // MJD2000 days
  double launchExcessSpeed() const { return entries_[1]; }  // km/s
  double launchU() const { return entries_[2]; }            // in-plane angle 2 pi u
  double launchV() const { return entries_[3]; }  // out-of-plane angle acos(2 v - 1) - pi/2
  double legDuration(int i) const { return entries_[4 + i]; }  // days
  double manoeuvreFraction(int n, int i) const { return entries_[n + 3 + i]; }
  double flybyRadiusFactor(int n, int k) const { return entries_[2 * n + 2 + k]; }
  double flybyPlaneAngle(int n, int k) const { return entries_[3 * n + k]; }  // rad
  // The flyby of the last body that timeToDistance makes.
  double finalFlybyRadiusFactor(int n) const { return entries_[4 * n - 2]; }
  double finalFlybyPlaneAngle(int n) const { return entries_[4 * n - 1]; }  // rad

 private:
  const double* entries_;
  std::size_t size_;
};

// A decision vector that owns its entries; every evaluation takes it as a
// view, without copying.
struct DecisionVector {
  std::vector<double> entries;

  operator DecisionVectorView() const { return {entries.data(), entries.size()}; }
};

// Length of the decision vector for n bodies and an objective kind.
inline std::size_t decisionVectorSize(int n, ObjectiveKind kind) {
  return static_cast<std::size_t>(4 * n - 2 + (kind == ObjectiveKind::timeToDistance ? 2 : 0));
}

// The definition of a trajectory problem: the body sequence (n >= 2 codes),
// what the objective measures and the data of the target and of the custom
// body. An evaluation only reads it; what it writes lives in a
// TrajectoryWorkspace.
struct TrajectoryProblem {
  ObjectiveKind objectiveKind = ObjectiveKind::rendezvous;
  std::vector<BodyCode> sequence;
  double targetEccentricity = 0.0;      // orbit insertion only
  double targetPericentreRadius = 0.0;  // km, orbit insertion only
  // a (AU), e, i, raan, argument of pericentre, mean anomaly (degrees).
  double customElements[6] = {};
  double customEpoch = 0.0;             // MJD of customElements
  double customMu = 0.0;                // km^3/s^2
  double targetDistance = 0.0;          // AU, timeToDistance only
  double totalDeltaVThreshold = 0.0;    // km/s, timeToDistance only
  double onboardDeltaVThreshold = 0.0;  // km/s, timeToDistance only
  // Where the planets are: null for the mean elements. The custom body is
  // taken from it too when customFromEphemeris, else from its elements.
  std::shared_ptr<const EphemerisSource> ephemeris;
  bool customFromEphemeris = false;
};

// Length of the problem's decision vector.
inline std::size_t decisionVectorSize(const TrajectoryProblem& problem) {
  return decisionVectorSize(static_cast<int>(problem.sequence.size()), problem.objectiveKind);
}

// Gravitational parameter (km^3/s^2) of a body of the problem: the table for
// codes 0 to 8, customMu for custom bodies; NaN where neither has one
// (Pluto, negative codes), so that such a problem evaluates to NaN.
double gravitationalParameter(const TrajectoryProblem& problem, BodyCode code);

// Heliocentric state of a body of the problem, as its evaluation takes it:
// from the problem's ephemeris source where it has one (for the custom
// body only when customFromEphemeris), else the mean elements of a planet
// or the custom body's own elements.
//
// Given:
//   code      1 (Mercury) to 9 (Pluto), or firstCustomBody
//   mjd2000   epoch (days)
// Returned (function value): position (km) and velocity (km/s)
//
// Out of domain: a body or date that the source does not cover, and any
// other code, yield a NaN state.
StateVector bodyState(const TrajectoryProblem& problem, BodyCode code, double mjd2000);

}  // namespace varnoke
