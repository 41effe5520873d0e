// varnoke eval --problem: random problems of every kind written as problem
// files give, line for line, the bits of TrajectoryEvaluator on the same
// problem; a problem file that does not load stops the command before it
// reads or prints anything.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/bits.h"
#include "testsupport/commands.h"
#include "testsupport/general_reference.h"
#include "testsupport/problem_text.h"
#include "tools/eval/eval_command.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke {
namespace {

using cli::test::Outcome;
using cli::test::runCommand;
using cli::test::TemporaryFile;
using testsupport::bitsOf;

// Random numbers from one seeded generator. Each call moves the generator on, so a draw added or
// moved changes the problems drawn after it. The standard fixes the generator's sequence but not
// the results of the distributions, so the same seed may give other problems with another standard
// library.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : generator_(seed) {}
  double uniform(double lower, double upper) {
    return std::uniform_real_distribution<double>(lower, upper)(generator_);
  }
  // Both ends are included, so integer(0, 4) has five outcomes.
  int integer(int lower, int upper) {
    return std::uniform_int_distribution<int>(lower, upper)(generator_);
  }

 private:
  std::mt19937_64 generator_;
};

// A problem the loader takes: 2 to 8 bodies, flybys of Mercury to Saturn,
// any planet (or the custom body) to depart from and arrive at where the
// kind allows it, and a box of random pairs within the loader's limits.
void drawProblem(Draw& draw, TrajectoryProblem& problem, Box& box) {
  const ObjectiveKind kinds[] = {ObjectiveKind::orbitInsertion,
                                 ObjectiveKind::orbitInsertionPlusLaunch, ObjectiveKind::rendezvous,
                                 ObjectiveKind::rendezvousPlusLaunch,
                                 ObjectiveKind::timeToDistance};
  problem = TrajectoryProblem{};
  problem.objectiveKind = kinds[draw.integer(0, 4)];
  const int n = draw.integer(2, 8);
  const bool insertion = problem.objectiveKind == ObjectiveKind::orbitInsertion ||
                         problem.objectiveKind == ObjectiveKind::orbitInsertionPlusLaunch;
  problem.sequence.push_back(draw.integer(0, 4) == 0 ? firstCustomBody : draw.integer(1, 9));
  // Adds n - 2 flybys: none for 2 bodies, three for 5.
  for (int b = 1; b + 1 < n; ++b) problem.sequence.push_back(draw.integer(1, 6));
  BodyCode last = draw.integer(0, 3) == 0 ? firstCustomBody : draw.integer(1, insertion ? 8 : 9);
  // The last body of this kind is flown by as well, so it is drawn from the flyby bodies and
  // replaces the arrival drawn above.
  if (problem.objectiveKind == ObjectiveKind::timeToDistance) last = draw.integer(1, 6);
  problem.sequence.push_back(last);
  problem.targetPericentreRadius = draw.uniform(1000.0, 100000.0);
  problem.targetEccentricity = draw.uniform(0.0, 0.95);
  problem.targetDistance = draw.uniform(2.0, 40.0);
  problem.totalDeltaVThreshold = draw.uniform(0.0, 20.0);
  problem.onboardDeltaVThreshold = draw.uniform(0.0, 20.0);
  // A braced list is evaluated from left to right, so the draws have a fixed order; as arguments
  // of one function call they would not.
  const double elements[6] = {draw.uniform(0.5, 5.0),   draw.uniform(0.0, 0.6),
                              draw.uniform(0.0, 30.0),  draw.uniform(0.0, 360.0),
                              draw.uniform(0.0, 360.0), draw.uniform(0.0, 360.0)};
  for (int k = 0; k < 6; ++k) problem.customElements[k] = elements[k];
  problem.customEpoch = draw.uniform(50000.0, 60000.0);
  problem.customMu = draw.uniform(0.1, 10.0);

  box = Box{};
  // Appends count ranges to the box. The two draws are sorted, so 7.5 and 3.0 become the range
  // from 3.0 to 7.5 and lower never exceeds upper.
  const auto add = [&](std::size_t count, double lowest, double highest) {
    for (std::size_t k = 0; k < count; ++k) {
      const double a = draw.uniform(lowest, highest);
      const double b = draw.uniform(lowest, highest);
      box.lower.push_back(a < b ? a : b);
      box.upper.push_back(a < b ? b : a);
    }
  };
  // The calls of add below follow the order of the decision vector and give it 4n - 2 entries. For
  // 3 bodies there are 2 legs: 1 + 1 + 2 entries, then 2 + 2 for the legs, then 1 + 1 for the
  // flyby, 10 in all.
  const std::size_t legs = static_cast<std::size_t>(n - 1);
  add(1, 0.0, 12000.0);
  add(1, 0.0, 8.0);
  add(2, 0.0, 1.0);
  add(legs, 20.0, 2000.0);
  add(legs, 0.0, 0.99);
  // legs is at least 1, so the unsigned difference cannot wrap; with 2 bodies it is 0 and nothing
  // is added.
  add(legs - 1, 1.05, 10.0);
  add(legs - 1, -pi, pi);
  // The flyby of the last body needs a radius and an angle of its own, which brings the vector to
  // 4n entries: 12 for 3 bodies.
  if (problem.objectiveKind == ObjectiveKind::timeToDistance) {
    add(1, 1.05, 10.0);
    add(1, -pi, pi);
  }
}

TEST(EvalProblem, RandomProblemFilesGiveTheEvaluatorsBits) {
  Draw draw(20261225);
  // Indexed by the enumerator's value, so it relies on the five kinds being numbered 0 to 4.
  int kindsSeen[5] = {};
  for (int trial = 0; trial < 60; ++trial) {
    TrajectoryProblem problem;
    Box box;
    drawProblem(draw, problem, box);
    ++kindsSeen[static_cast<int>(problem.objectiveKind)];
    const TemporaryFile file("eval_problem.toml", testsupport::problemText(problem, box));
    SCOPED_TRACE(file.path + " of trial " + std::to_string(trial));

    // Built from the problem in memory, past the file, so a number altered by the file's text, the
    // loader or the command can show up as different bits.
    TrajectoryEvaluator evaluator(problem);
    std::string input;
    std::vector<std::uint64_t> expected;
    for (int j = 0; j < 20; ++j) {
      std::vector<double> x;
      for (std::size_t i = 0; i < box.lower.size(); ++i) {
        x.push_back(box.lower[i] + draw.uniform(0.0, 1.0) * (box.upper[i] - box.lower[i]));
        // The text has to read back as the same double, or the command would evaluate another
        // vector than the one in x.
        input += testsupport::tomlNumber(x.back()) + (i + 1 < box.lower.size() ? " " : "\n");
      }
      expected.push_back(bitsOf(evaluator.objective({x.data(), x.size()})));
    }
    const Outcome outcome =
        runCommand(eval::runEval, {"--problem", file.path, "--threads", "2"}, input);
    EXPECT_EQ(outcome.status, eval::exitSuccess) << outcome.messages;
    std::istringstream lines(outcome.results);
    std::string line;
    for (std::size_t j = 0; j < expected.size(); ++j) {
      ASSERT_TRUE(std::getline(lines, line));
      const double value = std::strtod(line.c_str(), nullptr);
      // The tool writes every NaN as "nan"; only its being NaN is a result.
      if (std::isnan(value)) {
        EXPECT_NE(expected[j] & 0x7ff0000000000000u, 0u);
        continue;
      }
      // Compares bits, not values, so that 0 and -0 count as different.
      EXPECT_EQ(bitsOf(value), expected[j]) << "vector " << j << ": " << line;
    }
  }
  // Guards the test itself: if the seed left out a kind, the trials above would pass without
  // having tried it.
  for (int kind = 0; kind < 5; ++kind) EXPECT_GT(kindsSeen[kind], 0) << kind;
}

// The general reference data (240 vectors of 120 problems of every kind,
// from an independent implementation) through problem files written from
// its rows and varnoke eval --problem: every objective bit for bit.
TEST(EvalProblem, GeneralReferenceThroughTheCommandLine) {
  const std::vector<testsupport::GeneralReferenceRow> rows =
      testsupport::generalReferenceRows(VARNOKE_GENERAL_REFERENCE_FILE);
  // An empty or shortened data file would otherwise pass, since the loop would just have fewer
  // rows to check.
  ASSERT_EQ(rows.size(), 240u);
  for (const testsupport::GeneralReferenceRow& row : rows) {
    SCOPED_TRACE("line " + std::to_string(row.line));
    // The loader refuses a problem without bounds, so the file needs a box although only the row's
    // own vector is evaluated.
    const TemporaryFile file(
        "eval_problem.toml",
        testsupport::problemText(row.problem, testsupport::generalReferenceBox(row.problem)));
    std::string input;
    for (double value : row.x) input += testsupport::tomlNumber(value) + " ";
    const Outcome outcome =
        runCommand(eval::runEval, {"--problem", file.path, "--threads", "1"}, input + "\n");
    ASSERT_EQ(outcome.status, eval::exitSuccess) << outcome.messages;
    EXPECT_EQ(bitsOf(std::strtod(outcome.results.c_str(), nullptr)), row.objectiveBits)
        << outcome.results;
  }
}

// Two bodies with time-to-distance take 4n = 8 numbers, which the first line has. The second has
// 6, the 4n - 2 that two bodies take for the other kinds, so its refusal shows that the kind
// counts and not just the number of bodies.
TEST(EvalProblem, LineLengthFollowsTheProblem) {
  const TemporaryFile file("eval_problem.toml", R"(
objective = "time-to-distance"
sequence = ["Earth", "Jupiter"]
[time_to_distance]
distance_au = 20
[bounds]
departure_mjd2000 = [7000, 8000]
launch_speed_km_s = [0.0, 4.0]
leg_days = [100.0, 400.0]
manoeuvre_fraction = [0.1, 0.9]
final_flyby_radius = [1.1, 5.0]
)");
  const Outcome outcome = runCommand(eval::runEval, {"--problem", file.path},
                                     "7000 1 0 0.5 200 0.5 2 0\n7000 1 0 0.5 200 0.5\n");
  EXPECT_EQ(outcome.status, eval::exitInputFailed);
  EXPECT_EQ(outcome.results.substr(outcome.results.find('\n') + 1), "error\n");
  EXPECT_EQ(outcome.messages, "<stdin>:2: expected 8 numbers, found 6\n");
}

TEST(EvalProblem, AProblemFileThatDoesNotLoadStopsTheCommand) {
  const TemporaryFile file("eval_problem.toml",
                           "objective = \"rendezvous\"\nsequence = [\"Earth\"]\n");
  const Outcome outcome = runCommand(eval::runEval, {"--problem", file.path}, "1 2 3\n");
  // The input line would be malformed too; empty results and no message about it show that the
  // command stopped before reading it.
  EXPECT_EQ(outcome.status, eval::exitInputFailed);
  EXPECT_EQ(outcome.results, "");
  EXPECT_EQ(outcome.messages, "varnoke eval: the problem file is not usable:\n" + file.path +
                                  ":2: sequence: needs at least two bodies, a departure and an "
                                  "arrival\n" +
                                  file.path + ": [bounds]: missing; the search box needs it\n");
  const Outcome missing = runCommand(eval::runEval, {"--problem", file.path + ".absent"}, "");
  EXPECT_EQ(missing.status, eval::exitInputFailed);
  EXPECT_NE(missing.messages.find("cannot read the problem file"), std::string::npos);
  // An option without its value is a mistake in the command line, so the status differs from that
  // of a file that cannot be read.
  EXPECT_EQ(runCommand(eval::runEval, {"--problem"}, "").status, eval::exitUsage);
}

}  // namespace
}  // namespace varnoke
