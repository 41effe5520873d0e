#pragma once

#include <string_view>

#include "varnoke/optimize/box.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

// What a trajectory's front trades its objective against, minimised too.
enum class SecondObjective {
  flightTime,   // the legs' durations summed (days)
  arrivalDate,  // the departure epoch plus the flight time (MJD2000 days)
  launchSpeed,  // the launch excess speed (km/s)
};

// The word for it on the command line and in output ("flight-time",
// "arrival-date", "launch-speed"), and its unit ("days", "MJD2000",
// "km/s").
const char* secondObjectiveName(SecondObjective kind);
const char* secondObjectiveUnit(SecondObjective kind);

// The kind that name is the word for. Returns false, kind unchanged, for
// any other text.
bool readSecondObjective(std::string_view name, SecondObjective& kind);

// The second objective of a decision vector of the problem (its unit
// above): the legs' durations added from the first, the departure epoch
// plus that sum, or the launch excess speed. NaN in, NaN out.
double secondObjective(SecondObjective kind, const TrajectoryProblem& problem,
                       DecisionVectorView x);

// The least and the largest second objective over a box of the problem's
// vectors: the function at the box's lower and at its upper corner (all
// three grow with each entry they read).
void secondObjectiveRange(SecondObjective kind, const TrajectoryProblem& problem, const Box& box,
                          double& lower, double& upper);

}  // namespace varnoke
