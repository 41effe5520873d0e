#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "varnoke/problems/problem_file.h"

namespace varnoke {

namespace {

// The kind's number as the first fingerprints took it, when time to
// distance was 5: checkpoints written then still name their problem.
std::uint64_t fingerprintKindCode(ObjectiveKind kind) {
  return kind == ObjectiveKind::timeToDistance ? 5 : static_cast<std::uint64_t>(kind);
}

}  // namespace

std::string problemFingerprint(const ProblemDefinition& definition) {
  std::uint64_t hash = 14695981039346656037u;
  const auto add = [&hash](std::uint64_t word) {
    for (int byte = 0; byte < 8; ++byte) {
      hash = (hash ^ ((word >> (8 * byte)) & 0xff)) * 1099511628211u;
    }
  };
  const auto addDouble = [&add](double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
  };
  const TrajectoryProblem& p = definition.problem;
  add(fingerprintKindCode(p.objectiveKind));
  add(p.sequence.size());
  for (BodyCode code : p.sequence) add(static_cast<std::uint64_t>(code));
  for (double value : {p.targetEccentricity, p.targetPericentreRadius, p.customEpoch, p.customMu,
                       p.targetDistance, p.totalDeltaVThreshold, p.onboardDeltaVThreshold}) {
    addDouble(value);
  }
  for (double element : p.customElements) addDouble(element);
  for (double bound : definition.box.lower) addDouble(bound);
  for (double bound : definition.box.upper) addDouble(bound);
  // Only another source than the mean elements adds to the hash, so that
  // every fingerprint of a problem on them stays as it was.
  if (p.ephemeris != nullptr) {
    for (const char c : p.ephemeris->identity()) add(static_cast<unsigned char>(c));
    add(p.customFromEphemeris ? 1 : 0);
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace varnoke
