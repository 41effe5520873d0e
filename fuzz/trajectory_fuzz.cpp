// The general evaluation on arbitrary problems: any sequence (none, one or
// many bodies, any codes), any objective kind, any target and custom-body
// data, a vector of any length and a workspace of this problem or of
// another. The evaluation either throws std::invalid_argument, exactly
// when the problem, the vector or the workspace does not fit, and then has
// written nothing; or it gives a result, the same bit for bit through
// TrajectoryEvaluator and evaluateMany. Four vectors of a fitting length,
// the fuzzed one and three that share some of its entries, evaluated in a
// batch on one thread and on two give each the bits of its own single
// evaluation. Any other exception, and every sanitizer report, is a
// finding.
//
// Input: kind selector, body count, per body a code selector and code, the
// problem's doubles, vector length selector, workspace selector, the
// vector's entries, then for each of the three other vectors a byte that
// says which entries it takes from the first, and its own entries (missing
// bytes read as zero).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/silent_lambert.h"
#include "varnoke/batch/evaluate_many.h"
#include "varnoke/trajectory/evaluate.h"
#include "varnoke/trajectory/evaluator.h"

namespace {

using varnoke::BodyCode;
using varnoke::DecisionVectorView;
using varnoke::ObjectiveKind;
using varnoke::TrajectoryProblem;
using varnoke::TrajectoryWorkspace;
using varnoke::fuzz::check;
using varnoke::fuzz::FuzzInput;
using varnoke::fuzz::sameBits;

constexpr double untouched = 1234.5;  // what the caller's workspace holds

bool isKnownKind(ObjectiveKind kind) {
  return kind == varnoke::ObjectiveKind::orbitInsertion ||
         kind == varnoke::ObjectiveKind::orbitInsertionPlusLaunch ||
         kind == varnoke::ObjectiveKind::rendezvous ||
         kind == varnoke::ObjectiveKind::rendezvousPlusLaunch ||
         kind == varnoke::ObjectiveKind::timeToDistance;
}

TrajectoryProblem problemFrom(FuzzInput& input) {
  TrajectoryProblem problem;
  const ObjectiveKind kinds[] = {
      varnoke::ObjectiveKind::orbitInsertion, varnoke::ObjectiveKind::orbitInsertionPlusLaunch,
      varnoke::ObjectiveKind::rendezvous, varnoke::ObjectiveKind::rendezvousPlusLaunch,
      varnoke::ObjectiveKind::timeToDistance};
  const unsigned kind = input.below(6);
  problem.objectiveKind = kind < 5 ? kinds[kind] : static_cast<ObjectiveKind>(input.next<int>());
  const unsigned bodies = input.below(13);
  for (unsigned i = 0; i < bodies; ++i) {
    // Mostly codes around the tables' ranges, sometimes any 32-bit code.
    const bool nearTables = input.below(4) != 0;
    problem.sequence.push_back(nearTables ? static_cast<BodyCode>(input.below(16)) - 3
                                          : input.next<BodyCode>());
  }
  problem.targetEccentricity = input.next<double>();
  problem.targetPericentreRadius = input.next<double>();
  for (double& element : problem.customElements) element = input.next<double>();
  problem.customEpoch = input.next<double>();
  problem.customMu = input.next<double>();
  problem.targetDistance = input.next<double>();
  problem.totalDeltaVThreshold = input.next<double>();
  problem.onboardDeltaVThreshold = input.next<double>();
  return problem;
}

void fill(TrajectoryWorkspace& work) {
  for (varnoke::Vector3& p : work.positions) p = {untouched, untouched, untouched};
  for (varnoke::Vector3& v : work.velocities) v = {untouched, untouched, untouched};
  for (double& dv : work.deltaV) dv = untouched;
}

bool isUntouched(const TrajectoryWorkspace& work) {
  for (const varnoke::Vector3& p : work.positions) {
    if (p.x != untouched || p.y != untouched || p.z != untouched) return false;
  }
  for (const varnoke::Vector3& v : work.velocities) {
    if (v.x != untouched || v.y != untouched || v.z != untouched) return false;
  }
  for (double dv : work.deltaV) {
    if (dv != untouched) return false;
  }
  return true;
}

bool sameBits(const varnoke::Vector3& a, const varnoke::Vector3& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

bool sameContents(const TrajectoryWorkspace& a, const TrajectoryWorkspace& b) {
  for (std::size_t i = 0; i < a.positions.size(); ++i) {
    if (!sameBits(a.positions[i], b.positions[i]) || !sameBits(a.velocities[i], b.velocities[i])) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.deltaV.size(); ++i) {
    if (!sameBits(a.deltaV[i], b.deltaV[i])) return false;
  }
  return true;
}

// The fuzzed vector and three more, entry k of vector v taken from the
// first where bit (k + v) % 8 of its byte is set, from the input
// otherwise; their objectives in a batch on one thread and on two.
void checkBatch(FuzzInput& input, const TrajectoryProblem& problem, const std::vector<double>& x,
                varnoke::TrajectoryEvaluator& evaluator) {
  constexpr std::size_t count = 4;
  const std::size_t size = x.size();
  std::vector<double> vectors(x);
  for (std::size_t v = 1; v < count; ++v) {
    const unsigned shared = input.next<std::uint8_t>();
    for (std::size_t k = 0; k < size; ++k) {
      vectors.push_back((shared >> ((k + v) % 8)) & 1u ? x[k] : input.next<double>());
    }
  }
  double single[count];
  for (std::size_t v = 0; v < count; ++v) {
    single[v] = evaluator.objective({vectors.data() + v * size, size});
  }
  for (unsigned threads : {1u, 2u}) {
    double batch[count];
    varnoke::BatchEvaluator(problem, threads).evaluate(vectors.data(), count, batch);
    for (std::size_t v = 0; v < count; ++v) {
      check(sameBits(batch[v], single[v]), "vectors in a batch differ from single evaluations");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varnoke::fuzz::silenceLambertReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const TrajectoryProblem problem = problemFrom(input);
  const std::size_t bodies = problem.sequence.size();
  // decisionVectorSize counts 4n - 2 entries, which for no body at all
  // wraps around; such a problem fits no vector, and the empty one is tried.
  const std::size_t fitting = bodies == 0 ? 0 : varnoke::decisionVectorSize(problem);

  // The fitting length, one a little shorter or longer, or none at all.
  std::size_t length = fitting;
  const unsigned lengthChoice = input.below(4);
  const std::size_t offset = 1 + input.below(4);
  if (lengthChoice == 1) length = fitting > offset ? fitting - offset : 0;
  if (lengthChoice == 2) length = fitting + offset;
  if (lengthChoice == 3) length = 0;

  // A workspace of this problem, or of one with a body more or less.
  TrajectoryProblem other = problem;
  const unsigned workspaceChoice = input.below(4);
  if (workspaceChoice == 1) other.sequence.push_back(varnoke::earth);
  if (workspaceChoice == 2 && !other.sequence.empty()) other.sequence.pop_back();
  TrajectoryWorkspace work(other);
  const bool workspaceFits = other.sequence.size() == bodies;

  std::vector<double> x(length);
  for (double& entry : x) entry = input.next<double>();
  const DecisionVectorView view{x.data(), x.size()};

  const bool fits = bodies >= 2 && length == fitting && workspaceFits;
  fill(work);
  std::optional<double> objective;
  bool threw = false;
  try {
    objective = varnoke::evaluateTrajectory(view, problem, work);
  } catch (const std::invalid_argument&) {
    threw = true;
  }
  check(threw != fits, "evaluateTrajectory threw for a fitting call or evaluated a misfit");
  if (threw) {
    check(isUntouched(work), "a rejected evaluation wrote its results");
  }

  // The evaluator rejects the problem at construction, the vector per call.
  threw = false;
  try {
    varnoke::TrajectoryEvaluator evaluator(problem);
    try {
      const double fromEvaluator = evaluator.objective(view);
      check(length == fitting, "the evaluator took a vector of the wrong length");
      if (fits) {
        check(isKnownKind(problem.objectiveKind)
                  ? objective.has_value() && sameBits(fromEvaluator, *objective)
                  : fromEvaluator == 0.0 && !objective.has_value(),
              "the evaluator and evaluateTrajectory differ");
        check(sameContents(evaluator.workspace(), work),
              "the evaluator's workspace differs from that of evaluateTrajectory");
      }
      // Two copies of the vector in a batch give the evaluator's result.
      std::vector<double> pair(x);
      pair.insert(pair.end(), x.begin(), x.end());
      double batch[2];
      varnoke::evaluateMany(problem, pair.data(), 2, batch, 1);
      check(sameBits(batch[0], fromEvaluator) && sameBits(batch[1], fromEvaluator),
            "evaluateMany differs from the evaluator");
      checkBatch(input, problem, x, evaluator);
    } catch (const std::invalid_argument&) {
      check(length != fitting, "the evaluator rejected a vector of the fitting length");
    }
  } catch (const std::invalid_argument&) {
    threw = true;
  }
  check(threw == (bodies < 2), "the evaluator's construction and the body count disagree");
  return 0;
}
