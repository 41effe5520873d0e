/*
 * Builds an input text and, in step with it, the results and messages expected from evaluating it.
 * Each added line advances one shared line count, so the add calls must come in the order of the
 * input's lines.
 */
#include "testsupport/eval_vectors.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"

namespace varnoke::eval::test {

namespace {

// The objective's text as the tool documents it, written independently of
// the tool's own formatting.
std::string objectiveText(double f) {
  // printf may write a NaN with its sign set as -nan, so every NaN is given one spelling here.
  if (std::isnan(f)) return "nan";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", f);
  return text;
}

}  // namespace

ExpectedRun::ExpectedRun(std::string sourceName) : sourceName_(std::move(sourceName)) {}

void ExpectedRun::addVector(const double* x, const std::string& sep) {
  for (int k = 0; k < missionVectorSize; ++k) {
    char value[40];
    std::snprintf(value, sizeof value, "%.17g", x[k]);
    if (k > 0) input_ += sep;
    input_ += value;
  }
  input_ += '\n';
  ++lines_;
  results_ += objectiveText(missionObjective(DecisionVector{{x, x + missionVectorSize}})) + '\n';
}

void ExpectedRun::addMalformed(const std::string& line, const std::string& why) {
  input_ += line + '\n';
  ++lines_;
  results_ += "error\n";
  messages_ += sourceName_ + ':' + std::to_string(lines_) + ": " + why + '\n';
}

void ExpectedRun::addBlank(const std::string& line) {
  input_ += line + '\n';
  ++lines_;
}

std::vector<double> boxCandidates(std::size_t count) {
  std::vector<double> columns;
  drawBoxCandidates(count, 20240607, columns);
  return columns;
}

std::vector<double> noArcTimeCandidate() {
  return {-800.0, 3.5, 0.5, 0.5, 400.0, 400.0, 300.0, 500.0, 1500.0, 1.0, 0.3,
          0.3,    0.3, 0.3, 2.0, 2.0,   2.0,   2.0,   0.5,   0.5,    0.5, 0.5};
}

}  // namespace varnoke::eval::test
