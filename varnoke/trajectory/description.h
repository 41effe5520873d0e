#pragma once

#include <string>
#include <vector>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/vector.h"
#include "varnoke/trajectory/evaluator.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

// When something happens: the model's epoch and its calendar form.
struct Epoch {
  double mjd2000 = 0.0;  // days from 2000-01-01T00:00:00, no leap seconds
  std::string date;      // ISO 8601 to the second (varnoke/astro/calendar.h), empty for none
};

// A body where the spacecraft meets it, both heliocentric.
struct EncounterState {
  BodyCode body = 0;
  std::string bodyName;
  Epoch epoch;
  Vector3 bodyPosition{0.0, 0.0, 0.0};           // km; the spacecraft's position too
  Vector3 bodyVelocity{0.0, 0.0, 0.0};           // km/s
  Vector3 spacecraftVelocityIn{0.0, 0.0, 0.0};   // km/s, before the encounter (the
                                                 // body's own at launch)
  Vector3 spacecraftVelocityOut{0.0, 0.0, 0.0};  // km/s, after it (the arrival
                                                 // velocity at the last body)
};

struct LaunchDescription {
  EncounterState encounter;
  double excessSpeed = 0.0;      // km/s
  double inPlaneAngle = 0.0;     // deg, in the plane of the body's orbit, from its velocity
  double outOfPlaneAngle = 0.0;  // deg, towards the orbit's normal
  Vector3 excessVelocity{0.0, 0.0, 0.0};  // km/s, relative to the body
  bool counted = false;                   // whether the objective adds the excess speed
};

// Leg i: from body i to body i + 1 with one manoeuvre.
struct LegDescription {
  int index = 0;
  BodyCode from = 0;
  BodyCode to = 0;
  std::string fromName;
  std::string toName;
  double duration = 0.0;   // days
  double coastTime = 0.0;  // days, from body i to the manoeuvre
  Epoch manoeuvreEpoch;
  Vector3 manoeuvrePosition{0.0, 0.0, 0.0};  // km
  Vector3 velocityBefore{0.0, 0.0, 0.0};     // km/s, heliocentric
  Vector3 velocityAfter{0.0, 0.0, 0.0};      // km/s, heliocentric
  double deltaV = 0.0;                       // km/s, the manoeuvre's size
  double arcTime = 0.0;                      // days, the transfer arc's time of flight
};

struct FlybyDescription {
  EncounterState encounter;
  double incomingRelativeSpeed = 0.0;  // km/s
  double outgoingRelativeSpeed = 0.0;  // km/s
  double pericentreRadius = 0.0;       // km
  double altitude = 0.0;               // km above the body's radius
  double turnAngle = 0.0;              // deg
};

struct ArrivalDescription {
  EncounterState encounter;
  double relativeSpeed = 0.0;  // km/s, relative to the body
  double deltaV = 0.0;         // km/s, the change the objective counts there
  bool counted = false;        // whether the objective adds that change
  std::string countedAs;       // what that change is, in words ("nothing" when not counted)
};

// One evaluated trajectory, in flight order: launch, then per leg its
// manoeuvre and the encounter that ends it (a flyby, or the arrival for the
// last leg); for timeToDistance, a flyby of the last body after the
// arrival.
struct TrajectoryDescription {
  ObjectiveKind objectiveKind = ObjectiveKind::rendezvous;
  double objective = 0.0;  // as TrajectoryEvaluator::objective gives it
  LaunchDescription launch;
  std::vector<LegDescription> legs;
  std::vector<FlybyDescription> flybys;
  ArrivalDescription arrival;
  // The evaluation's velocity changes (km/s), in flight order: the launch
  // excess speed, the manoeuvres, the change at the last body. The
  // objective of the rendezvous and orbit-insertion kinds is the sum of
  // entries 1 to n in that order, and that of the WithLaunch kinds this
  // sum plus entry 0, bit for bit.
  std::vector<double> deltaV;
  // timeToDistance only: after the final flyby, when the spacecraft
  // reaches the target distance.
  struct Distance {
    double au = 0.0;                  // the target distance
    bool reached = false;             // false: the orbit after the flyby never gets there
    double days = 0.0;                // from the final flyby; NaN unless reached
    Epoch epoch;                      // when it is reached
    Vector3 position{0.0, 0.0, 0.0};  // km, where (two-body propagation); NaN unless reached
  } distance;
};

// Evaluates x and describes the trajectory from the states that the
// evaluation kept: the same computation as evaluator.objective(x), with
// the same result.
//
// Given:
//   evaluator        the problem's evaluator; its workspace is overwritten
//   x                the decision vector
//   customBodyName   what the custom body goes by; "custom body" when empty
// Returned (function value):
//   the launch, the legs, the flybys, the arrival and, for timeToDistance,
//   when and where the distance is reached
//
// Out of domain: as for evaluator.objective(x): a vector of the wrong
// length throws std::invalid_argument, and NaN entries give NaN fields.
TrajectoryDescription describeTrajectory(TrajectoryEvaluator& evaluator, DecisionVectorView x,
                                         const std::string& customBodyName = "");

}  // namespace varnoke
