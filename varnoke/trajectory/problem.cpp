/*
 * Translates objective kinds to words and back, and finds the gravitational parameter and state of
 * a body from its code. Codes from firstCustomBody up use the problem's custom data, unless an
 * ephemeris source is told to supply the state.
 */
#include "varnoke/trajectory/problem.h"

#include "varnoke/astro/bodies.h"
#include "varnoke/ephemeris/custom_body.h"
#include "varnoke/ephemeris/planets.h"

namespace varnoke {

namespace {

struct KindWord {
  ObjectiveKind kind;
  const char* word;
};

// Both directions of the translation search this table, so a kind without a row is named "unknown"
// and no word parses to it.
constexpr KindWord kindWords[] = {
    {ObjectiveKind::orbitInsertion, "orbit-insertion"},
    {ObjectiveKind::orbitInsertionPlusLaunch, "orbit-insertion+launch"},
    {ObjectiveKind::rendezvous, "rendezvous"},
    {ObjectiveKind::rendezvousPlusLaunch, "rendezvous+launch"},
    {ObjectiveKind::timeToDistance, "time-to-distance"},
};

}  // namespace

const char* objectiveKindName(ObjectiveKind kind) {
  for (const KindWord& entry : kindWords) {
    if (entry.kind == kind) return entry.word;
  }
  return "unknown";
}

bool parseObjectiveKind(std::string_view word, ObjectiveKind& kind) {
  for (const KindWord& entry : kindWords) {
    if (word == entry.word) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}

double gravitationalParameter(const TrajectoryProblem& problem, BodyCode code) {
  if (code >= firstCustomBody) return problem.customMu;
  return tabulatedGravitationalParameter(code);
}

StateVector bodyState(const TrajectoryProblem& problem, BodyCode code, double mjd2000) {
  // Without a source customFromEphemeris has no effect, and the custom body follows its elements.
  if (problem.ephemeris != nullptr && (code < firstCustomBody || problem.customFromEphemeris)) {
    return problem.ephemeris->state(mjd2000, code);
  }
  if (code < firstCustomBody) return planetEphemeris(mjd2000, code);
  return customBodyEphemeris(mjd2000, problem.customEpoch, problem.customElements);
}

}  // namespace varnoke
