/*
 * Writes the finished windows of a scan as text and reads them back, accepting the text only for
 * the very same scan. Both directions build the header with the same function, so identity is
 * checked by comparing text. Window lines are collected in a local map that replaces the caller's
 * only once all of them have passed.
 */
#include "tools/launch/window_checkpoint.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "tools/cli/text.h"

namespace varnoke::launch {

namespace {

const char* const firstLine = "varnoke windows checkpoint 1";

// Numbers are written in their shortest exact form, so equal doubles give equal text and any
// change of span, width, seed or budget changes the header.
std::string header(const ScanIdentity& scan) {
  std::string text = std::string(firstLine) + "\nproblem " + scan.problem + "\nspan ";
  cli::appendShortest(scan.from, text);
  text += ' ';
  cli::appendShortest(scan.to, text);
  text += ' ';
  cli::appendShortest(scan.width, text);
  text +=
      "\nsearch " + std::to_string(scan.seed) + ' ' + std::to_string(scan.maxEvaluations) + '\n';
  return text;
}

bool readDouble(const std::string& word, double& value) {
  if (word == "nan") {
    value = std::nan("");
    return true;
  }
  const char* end = word.data() + word.size();
  const std::from_chars_result read = std::from_chars(word.data(), end, value);
  // The number must fill the whole word: "1.5x" stops before the x and is refused.
  return read.ec == std::errc() && read.ptr == end;
}

}  // namespace

std::string checkpointText(const ScanIdentity& scan, const WindowsDone& done) {
  std::string text = header(scan);
  for (const auto& [k, result] : done) {
    text += "window " + std::to_string(k) + ' ' + std::to_string(result.evaluations) + ' ';
    cli::appendShortest(result.objective, text);
    for (double value : result.x) {
      text += ' ';
      cli::appendShortest(value, text);
    }
    text += '\n';
  }
  return text;
}

bool readCheckpoint(const std::string& text, const ScanIdentity& scan, std::size_t windows,
                    std::size_t vectorSize, WindowsDone& done, std::string& problem) {
  const std::string expected = header(scan);
  // Tested before the full header so that a foreign text and another scan's checkpoint get
  // different messages. A text shorter than the prefix simply compares unequal.
  if (text.compare(0, std::string(firstLine).size(), firstLine) != 0) {
    problem = "not a checkpoint of varnoke windows";
    return false;
  }
  if (text.compare(0, expected.size(), expected) != 0) {
    problem = "the checkpoint of another scan (problem, span, width, seed or budget)";
    return false;
  }
  WindowsDone read;
  std::istringstream lines(text.substr(expected.size()));
  long number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream in(line);
    std::string word, objective;
    std::size_t k = 0;
    SearchResult result;
    bool sound = (in >> word) && word == "window" && (in >> k) && k < windows &&
                 (in >> result.evaluations) && (in >> objective) &&
                 readDouble(objective, result.objective);
    std::vector<double> x;
    double value;
    while (sound && in >> word) {
      sound = readDouble(word, value);
      x.push_back(value);
    }
    // A vector is there exactly when the objective is not NaN, and then has the problem's length.
    // "window 3 1200 nan" is complete as it stands, while "window 3 1200 5.25" lacks its vector. A
    // window listed twice is also refused.
    if (!sound || (!x.empty() && x.size() != vectorSize) ||
        (x.empty() != std::isnan(result.objective)) || read.count(k) != 0) {
      problem = "damaged at window line " + std::to_string(number);
      return false;
    }
    result.x = std::move(x);
    read[k] = std::move(result);
  }
  done = std::move(read);
  return true;
}

}  // namespace varnoke::launch
