#pragma once

// The rows of the general reference data (testdata/general_objectives.txt):
// a problem, a vector, its objective's bits and the velocity changes.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "varnoke/astro/constants.h"
#include "varnoke/optimize/box.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke::testsupport {

struct GeneralReferenceRow {
  int line = 0;
  TrajectoryProblem problem;
  std::vector<double> x;
  std::uint64_t objectiveBits = 0;
  std::vector<double> deltaV;
};

inline std::vector<double> referenceNumbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> numbers;
  std::string token;
  while (in >> token) numbers.push_back(std::strtod(token.c_str(), nullptr));
  return numbers;
}

// The data numbers the kinds 0, 1, 2, 3 and 5 (time to distance), as the
// kinds were numbered when it was made.
inline ObjectiveKind referenceKind(int code) {
  return code == 5 ? ObjectiveKind::timeToDistance : static_cast<ObjectiveKind>(code);
}

inline std::vector<GeneralReferenceRow> generalReferenceRows(const char* path) {
  std::ifstream file(path);
  std::vector<GeneralReferenceRow> rows;
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream in(text);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
    GeneralReferenceRow row;
    row.line = line;
    const std::vector<double> head = referenceNumbers(fields.at(0));
    row.problem.objectiveKind = referenceKind(static_cast<int>(head.at(0)));
    for (std::size_t i = 0; i < static_cast<std::size_t>(head.at(1)); ++i) {
      row.problem.sequence.push_back(static_cast<BodyCode>(head.at(2 + i)));
    }
    const std::vector<double> target = referenceNumbers(fields.at(1));
    row.problem.targetEccentricity = target.at(0);
    row.problem.targetPericentreRadius = target.at(1);
    const std::vector<double> custom = referenceNumbers(fields.at(2));
    for (int k = 0; k < 6; ++k) row.problem.customElements[k] = custom.at(k);
    row.problem.customEpoch = custom.at(6);
    row.problem.customMu = custom.at(7);
    row.problem.targetDistance = referenceNumbers(fields.at(3)).at(0);
    row.problem.totalDeltaVThreshold = 1e9;
    row.problem.onboardDeltaVThreshold = 1e9;
    row.x = referenceNumbers(fields.at(4));
    std::istringstream objective(fields.at(5));
    std::string value, bits;
    objective >> value >> bits;
    row.objectiveBits = std::strtoull(bits.c_str(), nullptr, 16);
    row.deltaV = referenceNumbers(fields.at(6));
    rows.push_back(row);
  }
  return rows;
}

// A box that every problem of the data loads with; the vectors need not lie
// in it, evaluation does not look at the box.
inline Box generalReferenceBox(const TrajectoryProblem& problem) {
  const std::size_t n = problem.sequence.size();
  Box box;
  const auto add = [&box](std::size_t count, double lower, double upper) {
    box.lower.insert(box.lower.end(), count, lower);
    box.upper.insert(box.upper.end(), count, upper);
  };
  add(1, -20000.0, 20000.0);
  add(1, 0.0, 10.0);
  add(2, 0.0, 1.0);
  add(n - 1, 10.0, 3000.0);
  add(n - 1, 0.01, 0.99);
  add(n - 2, 1.05, 10.0);
  add(n - 2, -pi, pi);
  if (problem.objectiveKind == ObjectiveKind::timeToDistance) {
    add(1, 1.05, 10.0);
    add(1, -pi, pi);
  }
  return box;
}

}  // namespace varnoke::testsupport
