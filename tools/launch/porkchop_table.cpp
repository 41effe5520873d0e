/*
 * Turns a porkchop grid into a readable summary or a table with a line for each cell. The CSV and
 * JSON Lines writers share writeCells, which splits the departure rows among threads, and
 * appendCell, which forms one line in either format. A thread appends only to its own string, and
 * the strings reach the stream after the threads have finished, so the output has the same bytes
 * whatever the thread count. The whole table is therefore held in memory before its cells are
 * written.
 */
#include "tools/launch/porkchop_table.h"

#include <ostream>
#include <vector>

#include "tools/cli/text.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/parallel/cpus.h"
#include "varnoke/parallel/threads.h"
#include "varnoke/report/detail/formatted.h"

namespace varnoke::launch {

namespace {

// The order must match the values array in appendCell, which pairs names and numbers by index. The
// first three columns come from the axes alone and are known even where no transfer exists.
const char* const columns[] = {"departure_mjd2000", "arrival_mjd2000",     "flight_days",
                               "c3_km2_s2",         "departure_vinf_km_s", "arrival_vinf_km_s",
                               "total_vinf_km_s"};

// One line of a cell; jsonl names each field, CSV leaves them in order.
void appendCell(const PorkchopGrid& grid, std::size_t i, std::size_t j, bool jsonl, bool withMotion,
                std::string& text) {
  const PorkchopTransfer& t = grid.cell(i, j);
  const double values[] = {
      grid.departures.at(i), grid.arrivals.at(j), grid.flightDays(i, j), t.c3(),
      t.departureSpeed(),    t.arrivalSpeed(),    t.totalSpeed()};
  if (jsonl) text += '{';
  for (int k = 0; k < 7; ++k) {
    if (k != 0) text += ',';
    if (jsonl) {
      text += '"';
      text += columns[k];
      text += "\":";
    }
    // A cell without a transfer keeps its epochs and flight time and loses the other four values.
    // In CSV the commas still stand, so the columns stay aligned: "9740,9950,210,,,,".
    if (t.exists() || k < 3) {
      cli::appendShortest(values[k], text);
    } else if (jsonl) {
      text += "null";
    }
  }
  if (withMotion) {
    text += jsonl ? ",\"retrograde\":" : ",";
    if (t.exists()) {
      text += jsonl ? (t.retrograde ? "true" : "false") : (t.retrograde ? "1" : "0");
    } else if (jsonl) {
      text += "null";
    }
  }
  text += jsonl ? "}\n" : "\n";
}

// The rows of the grid formed on threads, a share of rows each, written in
// order.
void writeCells(const PorkchopGrid& grid, bool jsonl, bool withMotion, unsigned threads,
                std::ostream& out) {
  const std::size_t rows = grid.departures.count;
  const std::size_t wanted = threads == 0 ? availableCpus() : threads;
  // There are no more shares than rows, and at least one, so that the division below is defined
  // for a grid without rows.
  std::vector<std::string> shares(std::max<std::size_t>(1, std::min(wanted, rows)));
  // Rounded up, so that the shares cover every row: 10 rows in 4 shares give 3 each, as rows 0-2,
  // 3-5, 6-8 and 9. With 5 rows in 4 shares of 2, the last share would start at row 6 and stays
  // empty.
  const std::size_t perShare = (rows + shares.size() - 1) / shares.size();
  runOnThreads(shares.size(), [&](std::size_t s) {
    for (std::size_t i = s * perShare; i < std::min(rows, (s + 1) * perShare); ++i) {
      for (std::size_t j = 0; j < grid.arrivals.count; ++j) {
        appendCell(grid, i, j, jsonl, withMotion, shares[s]);
      }
    }
  });
  for (const std::string& share : shares) out.write(share.data(), share.size());
}

// Ten characters are the length of a date such as 2026-09-01; the rest of the calendar text is
// dropped.
std::string dayText(double mjd2000) { return calendarDate(mjd2000).substr(0, 10); }

// The axis needs at least one epoch, since count - 1 is unsigned. The end shown is the last epoch
// on the axis, which may fall before the end of the span asked for.
std::string axisText(const EpochAxis& axis) {
  return formatted("%zu epochs, ", axis.count) + dayText(axis.first) + " to " +
         dayText(axis.at(axis.count - 1)) +
         (axis.count > 1 ? formatted(" every %g days", axis.step) : std::string());
}

}  // namespace

std::string porkchopSummary(const PorkchopGrid& grid, const std::string& departureBody,
                            const std::string& arrivalBody) {
  std::size_t without = 0;
  for (const PorkchopTransfer& t : grid.cells) without += t.exists() ? 0 : 1;
  std::string text = departureBody + " to " + arrivalBody + ", direct transfers\n";
  text += "departures: " + axisText(grid.departures) + "\n";
  text += "arrivals:   " + axisText(grid.arrivals) + "\n";
  text += formatted("cells: %zu, %zu without a transfer\n", grid.cells.size(), without);
  const struct {
    const char* name;
    PorkchopQuantity quantity;
  } minima[] = {{"least C3:                ", PorkchopQuantity::c3},
                {"least arrival v-inf:     ", PorkchopQuantity::arrivalSpeed},
                {"least total v-inf:       ", PorkchopQuantity::totalSpeed}};
  for (const auto& m : minima) {
    const PorkchopMinimum least = minimumOf(grid, m.quantity);
    text += m.name;
    // Without a minimum the indices in least mean nothing, so they are not used to look up a cell.
    if (!least.found) {
      text += "none\n";
      continue;
    }
    const PorkchopTransfer& t = grid.cell(least.departure, least.arrival);
    text += "depart " + dayText(grid.departures.at(least.departure)) +
            formatted(" (%.2f)", grid.departures.at(least.departure)) + ", arrive " +
            dayText(grid.arrivals.at(least.arrival)) +
            formatted(" (%.2f)", grid.arrivals.at(least.arrival)) +
            formatted(", %.1f days: C3 %.3f km^2/s^2, v-inf %.3f + %.3f = %.3f km/s%s\n",
                      grid.flightDays(least.departure, least.arrival), t.c3(), t.departureSpeed(),
                      t.arrivalSpeed(), t.totalSpeed(), t.retrograde ? ", retrograde" : "");
  }
  return text;
}

void writePorkchopCsv(const PorkchopGrid& grid, bool withMotion, unsigned threads,
                      std::ostream& out) {
  std::string header;
  for (const char* column : columns) header += std::string(header.empty() ? "" : ",") + column;
  // The extra column name follows the same flag that makes appendCell add the extra field.
  out << header << (withMotion ? ",retrograde\n" : "\n");
  writeCells(grid, false, withMotion, threads, out);
}

void writePorkchopJsonLines(const PorkchopGrid& grid, bool withMotion, unsigned threads,
                            std::ostream& out) {
  writeCells(grid, true, withMotion, threads, out);
}

}  // namespace varnoke::launch
