#include "varnoke/batch/evaluate_many.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "testsupport/bits.h"
#include "testsupport/lambert_reports.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {
namespace {

using testsupport::bitsOf;

constexpr BodyCode venus = 2;

TrajectoryProblem problemOf(std::vector<BodyCode> sequence, ObjectiveKind kind) {
  TrajectoryProblem problem;
  problem.sequence = std::move(sequence);
  problem.objectiveKind = kind;
  problem.targetDistance = 5.0;
  problem.totalDeltaVThreshold = 20.0;
  problem.onboardDeltaVThreshold = 15.0;
  return problem;
}

// Vectors of the problem's length with entries that vary from vector to
// vector within ordinary ranges (days, km/s, fractions, radius factors,
// angles), and one vector of NaN in the middle.
std::vector<double> vectorsFor(const TrajectoryProblem& problem, std::size_t count) {
  const std::size_t size = decisionVectorSize(problem);
  std::vector<double> vectors(count * size);
  for (std::size_t j = 0; j < count; ++j) {
    for (std::size_t k = 0; k < size; ++k) {
      const double wobble = std::fmod(0.618034 * static_cast<double>(j * size + k), 1.0);
      vectors[j * size + k] = k == 0                                ? 2000.0 + 300.0 * wobble
                              : k < 4                               ? wobble
                              : k < 4 + problem.sequence.size() - 1 ? 150.0 + 300.0 * wobble
                                                                    : 0.1 + 0.8 * wobble;
    }
  }
  for (std::size_t k = 0; k < size; ++k) {
    vectors[count / 2 * size + k] = std::numeric_limits<double>::quiet_NaN();
  }
  return vectors;
}

// Any problem, not only the mission: the vector length comes from the
// sequence and the kind. Counts that leave a short last block and are no
// multiple of the thread count; 0 threads asks for the machine's count.
TEST(EvaluateMany, MatchesOneEvaluatorBitForBitForEveryThreadCount) {
  const TrajectoryProblem problems[] = {problemOf({earth, venus, mars}, ObjectiveKind::rendezvous),
                                        problemOf({earth, mars}, ObjectiveKind::timeToDistance)};
  for (const TrajectoryProblem& problem : problems) {
    SCOPED_TRACE(problem.sequence.size());
    const std::size_t count = 37;
    const std::vector<double> vectors = vectorsFor(problem, count);
    TrajectoryEvaluator evaluator(problem);
    const std::size_t size = evaluator.vectorSize();
    for (unsigned threads : {1u, 2u, 3u, 0u}) {
      SCOPED_TRACE(threads);
      std::vector<double> objectives(count, -1.0);
      evaluateMany(problem, vectors.data(), count, objectives.data(), threads);
      for (std::size_t j = 0; j < count; ++j) {
        EXPECT_EQ(bitsOf(objectives[j]), bitsOf(evaluator.objective({&vectors[j * size], size})))
            << "vector " << j;
      }
    }
  }
}

// One evaluator, batch after batch of different sizes, on threads kept
// between them: each batch as fresh evaluations give it.
TEST(BatchEvaluator, GivesEveryBatchTheBitsOfFreshEvaluations) {
  const TrajectoryProblem problem = problemOf({earth, venus, mars}, ObjectiveKind::rendezvous);
  const std::vector<double> vectors = vectorsFor(problem, 53);
  TrajectoryEvaluator single(problem);
  const std::size_t size = single.vectorSize();
  BatchEvaluator batch(problem, 3);
  EXPECT_EQ(batch.threads(), 3u);
  EXPECT_EQ(batch.vectorSize(), size);
  for (std::size_t count : {53u, 1u, 0u, 17u, 53u}) {
    SCOPED_TRACE(count);
    std::vector<double> objectives(count + 1, -1.0);
    batch.evaluate(vectors.data(), count, objectives.data());
    for (std::size_t j = 0; j < count; ++j) {
      EXPECT_EQ(bitsOf(objectives[j]), bitsOf(single.objective({&vectors[j * size], size})))
          << "vector " << j;
    }
    EXPECT_EQ(objectives[count], -1.0);  // nothing written beyond the batch
  }
}

// The batch gives each candidate the bits of its own evaluation, for every
// objective kind, a custom body, and vectors that take every branch: NaN
// entries, a leg without arc time (the Lambert solver's line, once per such
// vector, and NaN), legs whose coasts and arcs are hyperbolic next to
// elliptic ones. 45 candidates leave the last block of 16 short.
TEST(BatchEvaluator, GivesTheBitsOfSingleEvaluationsForEveryKind) {
  std::vector<TrajectoryProblem> problems;
  for (ObjectiveKind kind : {ObjectiveKind::orbitInsertion, ObjectiveKind::orbitInsertionPlusLaunch,
                             ObjectiveKind::rendezvous, ObjectiveKind::rendezvousPlusLaunch,
                             ObjectiveKind::timeToDistance}) {
    TrajectoryProblem problem = problemOf({earth, venus, mars, firstCustomBody}, kind);
    problem.targetEccentricity = 0.9;
    problem.targetPericentreRadius = 7000.0;
    const double elements[6] = {2.2, 0.3, 4.0, 60.0, 20.0, 10.0};
    for (int k = 0; k < 6; ++k) problem.customElements[k] = elements[k];
    problem.customEpoch = 54000.0;
    problem.customMu = 5.0;
    problems.push_back(problem);
  }
  for (const TrajectoryProblem& problem : problems) {
    SCOPED_TRACE(objectiveKindName(problem.objectiveKind));
    const std::size_t count = 45;
    std::vector<double> vectors = vectorsFor(problem, count);
    const std::size_t size = decisionVectorSize(problem);
    const int n = static_cast<int>(problem.sequence.size());
    // Vector 5: the second leg's manoeuvre at its very end leaves no arc.
    vectors[5 * size + n + 3 + 1] = 1.0;
    // Vectors 8 and 9: short legs, fast launches (hyperbolic coasts and
    // arcs) beside vectors 10 and 11 of ordinary ones.
    for (std::size_t j : {8u, 9u}) {
      vectors[j * size + 1] = 40.0;
      for (int i = 0; i < n - 1; ++i) vectors[j * size + 4 + i] = 20.0 + 7.0 * i;
    }
    TrajectoryEvaluator single(problem);
    std::vector<double> expected(count);
    const std::string singleLines = testsupport::lambertReports([&] {
      for (std::size_t j = 0; j < count; ++j) {
        expected[j] = single.objective({&vectors[j * size], size});
      }
    });
    EXPECT_EQ(singleLines, "ERROR in Lambert Solver: Negative Time in input.\n");
    // One thread, so that the line reaches this thread's sink.
    BatchEvaluator batch(problem, 1);
    std::vector<double> objectives(count, -1.0);
    const std::string lines = testsupport::lambertReports(
        [&] { batch.evaluate(vectors.data(), count, objectives.data()); });
    EXPECT_EQ(lines, singleLines);
    for (std::size_t j = 0; j < count; ++j) {
      EXPECT_EQ(bitsOf(objectives[j]), bitsOf(expected[j])) << "vector " << j;
    }
  }
}

TEST(EvaluateMany, RejectsAProblemBeforeWritingAnything) {
  std::vector<double> vectors(22, 0.5);
  double untouched = -1.0;
  EXPECT_THROW(
      evaluateMany(problemOf({earth}, ObjectiveKind::rendezvous), vectors.data(), 1, &untouched, 2),
      std::invalid_argument);
  EXPECT_THROW(BatchEvaluator(problemOf({earth}, ObjectiveKind::rendezvous), 2),
               std::invalid_argument);
  EXPECT_EQ(untouched, -1.0);
}

TEST(EvaluateMany, NoVectorsWritesNothing) {
  double untouched = -1.0;
  evaluateMany(problemOf({earth, mars}, ObjectiveKind::rendezvous), nullptr, 0, &untouched, 2);
  EXPECT_EQ(untouched, -1.0);
}

}  // namespace
}  // namespace varnoke
