#include "varnoke/trajectory/problem.h"

#include "varnoke/astro/bodies.h"

namespace varnoke {

namespace {

struct KindWord {
  ObjectiveKind kind;
  const char* word;
};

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

}  // namespace varnoke
