/*
 * Computes a second objective from a decision vector according to its kind, and maps kinds to and
 * from their names and units through one table. Flight time is the fallback in both the table
 * lookup and the computation, so the two agree.
 */
#include "varnoke/pareto_search/second_objective.h"

namespace varnoke {

namespace {

struct Naming {
  SecondObjective kind;
  const char* name;
  const char* unit;
};

const Naming namings[] = {
    {SecondObjective::flightTime, "flight-time", "days"},
    {SecondObjective::arrivalDate, "arrival-date", "MJD2000"},
    {SecondObjective::launchSpeed, "launch-speed", "km/s"},
};

const Naming& namingOf(SecondObjective kind) {
  for (const Naming& n : namings) {
    if (n.kind == kind) return n;
  }
  return namings[0];
}

double flightTime(const TrajectoryProblem& problem, DecisionVectorView x) {
  // Converted to int before subtracting, so an empty sequence gives -1 and a sum of 0 instead of
  // wrapping round. Three entries give legs 0 and 1.
  const int legs = static_cast<int>(problem.sequence.size()) - 1;
  double days = 0.0;
  for (int i = 0; i < legs; ++i) days += x.legDuration(i);
  return days;
}

}  // namespace

const char* secondObjectiveName(SecondObjective kind) { return namingOf(kind).name; }

const char* secondObjectiveUnit(SecondObjective kind) { return namingOf(kind).unit; }

// Names must match exactly; on an unknown one, kind keeps its value.
bool readSecondObjective(std::string_view name, SecondObjective& kind) {
  for (const Naming& n : namings) {
    if (name == n.name) {
      kind = n.kind;
      return true;
    }
  }
  return false;
}

double secondObjective(SecondObjective kind, const TrajectoryProblem& problem,
                       DecisionVectorView x) {
  switch (kind) {
    case SecondObjective::arrivalDate:
      return x.departureEpoch() + flightTime(problem, x);
    case SecondObjective::launchSpeed:
      return x.launchExcessSpeed();
    case SecondObjective::flightTime:
      break;
  }
  return flightTime(problem, x);
}

void secondObjectiveRange(SecondObjective kind, const TrajectoryProblem& problem, const Box& box,
                          double& lower, double& upper) {
  // Evaluating the two corners gives the range only while a kind never falls as a coordinate
  // grows, as with a sum of leg durations. A new kind must keep to this.
  lower = secondObjective(kind, problem, box.lower);
  upper = secondObjective(kind, problem, box.upper);
}

}  // namespace varnoke
