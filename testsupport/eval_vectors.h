// Shared by the eval command's tests: input text with the output that it
// should give, built from the mission's own objective.
#pragma once

#include <string>
#include <vector>

namespace varnoke::eval::test {

// An input source and what evaluating it should print.
class ExpectedRun {
 public:
  // Given: sourceName, the source's name in messages.
  explicit ExpectedRun(std::string sourceName);

  // A line holding x (22 values written with %.17g, separated by sep), and
  // its objective as the result.
  void addVector(const double* x, const std::string& sep = " ");
  // A malformed line, an "error" result and the message "NAME:LINE: why".
  void addMalformed(const std::string& line, const std::string& why);
  // A line that yields nothing.
  void addBlank(const std::string& line);

  const std::string& input() const { return input_; }
  const std::string& results() const { return results_; }
  const std::string& messages() const { return messages_; }

 private:
  std::string sourceName_;
  long lines_ = 0;
  std::string input_;
  std::string results_;
  std::string messages_;
};

// count candidates from the mission's search box, one after the other.
std::vector<double> boxCandidates(std::size_t count);

// A candidate whose first manoeuvre comes at the end of its leg, which
// leaves the Lambert arc no time: the Lambert solver reports it, and the
// objective is NaN.
std::vector<double> noArcTimeCandidate();

}  // namespace varnoke::eval::test
