// Any bytes as a problem file: the loader either refuses them with a
// ProblemFileError whose every line names the origin, or gives a problem
// that evaluates (its box of the vector's length, each pair finite and
// increasing with a finite width, within the limits of a sequence and a
// name), whose box midpoint gives the same bits twice and the same from a
// second load of the same text. scripts/fuzz runs it with a memory limit
// and the dictionary of the file's keys, problem_file.dict.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "varnoke/problems/problem_file.h"
#include "varnoke/trajectory/evaluator.h"

namespace {

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  varnoke::ProblemDefinition definition;
  try {
    definition = varnoke::parseProblem(text, "fuzz.toml");
  } catch (const varnoke::ProblemFileError& error) {
    const std::string message = error.what();
    if (message.rfind("fuzz.toml", 0) != 0) std::abort();
    for (std::size_t at = message.find('\n'); at != std::string::npos;
         at = message.find('\n', at + 1)) {
      if (message.compare(at + 1, 9, "fuzz.toml") != 0) std::abort();
    }
    return 0;
  }
  if (definition.problem.sequence.size() > varnoke::maxSequenceBodies ||
      definition.name.size() > varnoke::maxNameBytes ||
      definition.customBodyName.size() > varnoke::maxNameBytes) {
    std::abort();
  }
  const varnoke::Box& box = definition.box;
  const std::size_t n = varnoke::decisionVectorSize(definition.problem);
  if (box.lower.size() != n || box.upper.size() != n) std::abort();
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(box.lower[i]) || !std::isfinite(box.upper[i]) ||
        !(box.lower[i] < box.upper[i]) || !std::isfinite(box.upper[i] - box.lower[i])) {
      std::abort();
    }
    x[i] = box.lower[i] + 0.5 * (box.upper[i] - box.lower[i]);
  }
  varnoke::TrajectoryEvaluator evaluator(definition.problem);
  const double first = evaluator.objective({x.data(), n});
  const double again = evaluator.objective({x.data(), n});
  varnoke::TrajectoryEvaluator reloaded(varnoke::parseProblem(text, "fuzz.toml").problem);
  const double other = reloaded.objective({x.data(), n});
  if (!std::isnan(first) && (bitsOf(first) != bitsOf(again) || bitsOf(first) != bitsOf(other))) {
    std::abort();
  }
  return 0;
}
