// The porkchop grid as text: a summary, CSV and JSON Lines.
#pragma once

#include <iosfwd>
#include <string>

#include "varnoke/launch/porkchop.h"

namespace varnoke::launch {

// The grid in a few lines: its axes, the cells without a transfer, and the
// cells of least C3, least arrival and least total excess speed.
std::string porkchopSummary(const PorkchopGrid& grid, const std::string& departureBody,
                            const std::string& arrivalBody);

// One line per cell, departures in turn, after a header line (CSV) or as
// JSON objects (JSON Lines); numbers in the shortest form that reads back
// as the same double; no transfer: empty fields (CSV) or null. withMotion
// adds the field retrograde (0 or 1; false or true). The lines are formed
// on `threads` threads (0: one per CPU) and written in order.
void writePorkchopCsv(const PorkchopGrid& grid, bool withMotion, unsigned threads,
                      std::ostream& out);
void writePorkchopJsonLines(const PorkchopGrid& grid, bool withMotion, unsigned threads,
                            std::ostream& out);

}  // namespace varnoke::launch
