/*
 * Turns words of the command line into checked epochs, grid axes and contour levels. Each reader
 * returns false and puts a message in problem when it refuses its input. readAxes reads both spans
 * through readSpan first, then settles the step or count, builds the axes, and last checks the
 * size of the grid they form.
 */
#include "tools/launch/spans.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/cli/checked_option.h"
#include "varnoke/astro/calendar.h"

namespace varnoke::launch {

namespace {

// A word of the command line as a message quotes it: cut after 40
// characters.
std::string quoted(const std::string& word) {
  return "\"" + (word.size() > 40 ? word.substr(0, 40) + "..." : word) + "\"";
}

}  // namespace

bool readSpan(const std::string& option, const std::vector<std::string>& words, double& from,
              double& to, std::string& problem) {
  // Both epochs are read here first, so from and to stay untouched when the span is refused. The
  // caller must pass at least two words.
  double epochs[2];
  for (int k = 0; k < 2; ++k) {
    if (!readEpoch(words[k], epochs[k])) {
      problem = option + ": " + quoted(words[k]) +
                " is no epoch (MJD2000 days or a date such as 2026-09-01)";
      return false;
    }
  }
  // Equal epochs pass and make a span of a single epoch.
  if (epochs[1] < epochs[0]) {
    problem = option + ": the span ends before it starts";
    return false;
  }
  from = epochs[0];
  to = epochs[1];
  return true;
}

bool readAxes(const std::vector<std::string>& depart, const std::vector<std::string>& arrive,
              const std::string& step, const std::string& count, EpochAxis& departures,
              EpochAxis& arrivals, std::string& problem) {
  double spans[2][2];
  if (!readSpan("--depart", depart, spans[0][0], spans[0][1], problem) ||
      !readSpan("--arrive", arrive, spans[1][0], spans[1][1], problem)) {
    return false;
  }
  if (!step.empty() && !count.empty()) {
    problem = "--step and --count: give one of them";
    return false;
  }
  double days = 0.0;
  // An infinite step would pass the test for a positive number, so finiteness is tested apart.
  if (!step.empty() && (!cli::readNumber(step, days) || !std::isfinite(days) || !(days > 0.0))) {
    problem = "--step needs a positive number of days, not " + quoted(step);
    return false;
  }
  // This default stands when neither a step nor a count is given.
  std::uint64_t epochs = defaultAxisCount;
  if (!count.empty() && !cli::readCount(count, 2, maxAxisCount, epochs)) {
    problem = "--count needs a whole number from 2 to " + std::to_string(maxAxisCount) + ", not " +
              quoted(count);
    return false;
  }
  const char* const names[] = {"--depart", "--arrive"};
  EpochAxis* const axes[] = {&departures, &arrivals};
  for (int k = 0; k < 2; ++k) {
    // The axis functions refuse their input with std::invalid_argument; it becomes a message that
    // names the option at fault.
    try {
      *axes[k] = step.empty() ? axisWithCount(spans[k][0], spans[k][1], epochs)
                              : axisWithStep(spans[k][0], spans[k][1], days);
    } catch (const std::invalid_argument& e) {
      problem = std::string(names[k]) + ": " + e.what();
      return false;
    }
    // A span of one epoch has one whatever the count.
    if (spans[k][0] == spans[k][1]) *axes[k] = axisWithCount(spans[k][0], spans[k][1], 1);
  }
  // Dividing avoids a product that could overflow. With a limit of 1000 and 30 arrivals the
  // quotient is 33: 33 departures pass (990 cells) and 34 are refused (1020).
  if (departures.count > maxGridCells / arrivals.count) {
    problem = "a grid of " + std::to_string(departures.count) + " by " +
              std::to_string(arrivals.count) + " cells is beyond the " +
              std::to_string(maxGridCells) + " taken";
    return false;
  }
  return true;
}

bool readLevels(const std::string& option, const std::string& text, std::vector<double>& levels,
                std::string& problem) {
  levels.clear();
  if (text.empty()) return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // After the last comma the word runs to the end of the text. A trailing comma, as in "1,",
    // thus leaves an empty last word, which is refused.
    const std::string word = text.substr(start, comma == std::string::npos ? comma : comma - start);
    double level = 0.0;
    if (!cli::readNumber(word, level) || !std::isfinite(level)) {
      problem = option + " needs finite numbers separated by commas, not " + quoted(word);
      return false;
    }
    levels.push_back(level);
    // The limit counts levels as typed, before repeats are dropped, so 101 copies of one number
    // are refused too.
    if (levels.size() > maxLevels) {
      problem = option + ": at most " + std::to_string(maxLevels) + " levels";
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // std::unique drops only neighbours that are equal, so the sort must come first.
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  return true;
}

}  // namespace varnoke::launch
