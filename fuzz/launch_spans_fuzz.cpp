// What the launch commands read from their command lines: the input split
// at zero bytes into the words of a porkchop's spans, step, count and
// levels and of a window scan's span and width. Each reading either takes
// the words, giving axes and windows within their limits (finite, in
// order, no more epochs, cells or windows than allowed), or refuses them
// with a message; a grid of a few cells that is taken is computed, its
// cells without a transfer NaN throughout.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/launch/spans.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/launch/body_states.h"
#include "varnoke/launch/windows.h"

using varnoke::fuzz::check;

namespace {

void checkAxis(const varnoke::EpochAxis& axis) {
  check(axis.count >= 1 && axis.count <= varnoke::maxAxisCount, "an axis of no or too many epochs");
  check(std::isfinite(axis.first) && std::isfinite(axis.at(axis.count - 1)),
        "an axis of epochs that are not finite");
  check(axis.count == 1 || axis.step > 0.0, "an axis that does not step forward");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(10);
  std::size_t w = 0;
  for (std::size_t i = 0; i < size && w < words.size(); ++i) {
    if (data[i] == 0) {
      ++w;
    } else {
      words[w] += static_cast<char>(data[i]);
    }
  }
  varnoke::EpochAxis departures, arrivals;
  std::string problem;
  if (varnoke::launch::readAxes({words[0], words[1]}, {words[2], words[3]}, words[4], words[5],
                                departures, arrivals, problem)) {
    checkAxis(departures);
    checkAxis(arrivals);
    check(departures.count * arrivals.count <= varnoke::maxGridCells, "too many cells taken");
    if (departures.count * arrivals.count <= 64) {
      varnoke::PorkchopRequest request;
      const varnoke::TrajectoryProblem planets;
      request.departureBody = varnoke::bodyStates(planets, 3);
      request.arrivalBody = varnoke::bodyStates(planets, 4);
      request.departures = departures;
      request.arrivals = arrivals;
      request.threads = 1;
      const varnoke::PorkchopGrid grid = varnoke::computePorkchop(request);
      for (const varnoke::PorkchopTransfer& t : grid.cells) {
        check(t.exists() == std::isfinite(t.c3()), "a transfer with a number that is not finite");
        check(t.exists() || (std::isnan(t.arrivalSpeed()) && std::isnan(t.semiMajorAxis)),
              "a cell without a transfer holding a number");
      }
    }
  } else {
    check(!problem.empty(), "spans refused without a message");
  }
  std::vector<double> levels;
  problem.clear();
  if (varnoke::launch::readLevels("--c3-levels", words[6], levels, problem)) {
    check(levels.size() <= varnoke::launch::maxLevels, "too many levels taken");
    for (std::size_t k = 0; k < levels.size(); ++k) {
      check(std::isfinite(levels[k]), "a level that is not finite");
      check(k == 0 || levels[k - 1] < levels[k], "levels out of order or twice");
    }
  } else {
    check(!problem.empty(), "levels refused without a message");
  }
  double from = 0.0, to = 0.0, width = 0.0;
  if (varnoke::readEpoch(words[7], from) && varnoke::readEpoch(words[8], to) &&
      varnoke::readEpoch(words[9], width)) {
    try {
      const std::vector<varnoke::LaunchWindow> windows = varnoke::launchWindows(from, to, width);
      check(!windows.empty() && windows.size() <= varnoke::maxWindows, "no or too many windows");
      for (std::size_t k = 0; k < windows.size(); ++k) {
        check(windows[k].first < windows[k].last, "an empty window");
        check(k == 0 || windows[k].first == windows[k - 1].last, "windows with a gap");
      }
      check(windows.front().first == from && windows.back().last == to,
            "windows that do not cover the span");
    } catch (const std::invalid_argument& e) {
      check(*e.what() != '\0', "a span refused without a message");
    }
  }
  return 0;
}
