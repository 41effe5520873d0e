// What the launch commands read from their command lines besides options
// of their own: spans of epochs, grid steps and counts, contour levels.
#pragma once

#include <string>
#include <vector>

#include "varnoke/launch/porkchop.h"

namespace varnoke::launch {

// The default number of epochs on a porkchop axis.
constexpr std::size_t defaultAxisCount = 201;

// The most contour levels of one kind.
constexpr std::size_t maxLevels = 100;

// Reads one span: two epochs (varnoke/astro/calendar.h: readEpoch), the
// first not after the second.
// Returned (arguments): from and to; why it is refused in problem, which
// begins with the option's name.
bool readSpan(const std::string& option, const std::vector<std::string>& words, double& from,
              double& to, std::string& problem);

// Reads the two axes of a porkchop grid: the spans of --depart and
// --arrive, with the step (days) or the count of epochs per axis, at most
// one of them given (an empty text is one not given; neither gives
// defaultAxisCount), and no more than maxGridCells cells.
bool readAxes(const std::vector<std::string>& depart, const std::vector<std::string>& arrive,
              const std::string& step, const std::string& count, EpochAxis& departures,
              EpochAxis& arrivals, std::string& problem);

// Reads contour levels: finite numbers separated by commas, 1 to
// maxLevels of them, sorted and each kept once. An empty text gives none.
bool readLevels(const std::string& option, const std::string& text, std::vector<double>& levels,
                std::string& problem);

}  // namespace varnoke::launch
