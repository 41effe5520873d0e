#include "varnoke/launch/porkchop_page.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "varnoke/launch/contours.h"

namespace varnoke {

namespace detail {
// The page's template before and after the chart's data (written by
// embed_page.cmake at build time).
extern const char porkchopPageHead[];
extern const char porkchopPageTail[];
}  // namespace detail

namespace {

using nlohmann::json;

// Six significant digits, far finer than a chart or its reader needs and
// about a third of the text of every digit; null where there is none.
void appendRounded(double value, std::string& text) {
  if (!std::isfinite(value)) {
    text += "null";
    return;
  }
  char digits[32];
  const std::to_chars_result end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
  text.append(digits, end.ptr);
}

// One array of a number per cell.
void appendCells(const char* name, const PorkchopGrid& grid,
                 double (*number)(const PorkchopTransfer&), std::string& text) {
  text += ",\"";
  text += name;
  text += "\":[";
  for (std::size_t k = 0; k < grid.cells.size(); ++k) {
    if (k != 0) text += ',';
    appendRounded(grid.cells[k].exists() ? number(grid.cells[k]) : NAN, text);
  }
  text += ']';
}

json axis(const EpochAxis& a) { return {{"first", a.first}, {"step", a.step}, {"count", a.count}}; }

// Contour lines as epochs (MJD2000): x the departure, y the arrival.
json contours(const PorkchopGrid& grid, PorkchopQuantity quantity,
              const std::vector<double>& levels) {
  const std::vector<double> values = quantityValues(grid, quantity);
  json all = json::array();
  for (double level : levels) {
    json lines = json::array();
    for (const std::vector<GridPoint>& line :
         contourLines(values, grid.departures.count, grid.arrivals.count, level)) {
      json points = json::array();
      for (const GridPoint& p : line) {
        points.push_back(std::round((grid.departures.first + grid.departures.step * p.u) * 1e4) /
                         1e4);
        points.push_back(std::round((grid.arrivals.first + grid.arrivals.step * p.v) * 1e4) / 1e4);
      }
      lines.push_back(points);
    }
    all.push_back({{"level", level}, {"lines", lines}});
  }
  return all;
}

}  // namespace

std::vector<double> quantityValues(const PorkchopGrid& grid, PorkchopQuantity quantity) {
  std::vector<double> values(grid.cells.size());
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = quantityOf(grid.cells[k], quantity);
  return values;
}

std::string porkchopPage(const PorkchopGrid& grid, const PorkchopChartText& text) {
  const json head = {
      {"title", text.title},
      {"departureBody", text.departureBody},
      {"arrivalBody", text.arrivalBody},
      {"departures", axis(grid.departures)},
      {"arrivals", axis(grid.arrivals)},
      {"c3Contours", contours(grid, PorkchopQuantity::c3, text.c3Levels)},
      {"vinfContours", contours(grid, PorkchopQuantity::arrivalSpeed, text.vinfLevels)}};
  std::string data = head.dump(-1, ' ', false, json::error_handler_t::replace);
  data.pop_back();  // the closing brace: the cells follow
  appendCells(
      "dvx", grid, [](const PorkchopTransfer& t) { return t.departureExcess.x; }, data);
  appendCells(
      "dvy", grid, [](const PorkchopTransfer& t) { return t.departureExcess.y; }, data);
  appendCells(
      "dvz", grid, [](const PorkchopTransfer& t) { return t.departureExcess.z; }, data);
  appendCells(
      "avx", grid, [](const PorkchopTransfer& t) { return t.arrivalExcess.x; }, data);
  appendCells(
      "avy", grid, [](const PorkchopTransfer& t) { return t.arrivalExcess.y; }, data);
  appendCells(
      "avz", grid, [](const PorkchopTransfer& t) { return t.arrivalExcess.z; }, data);
  appendCells(
      "angle", grid, [](const PorkchopTransfer& t) { return t.transferAngle; }, data);
  appendCells(
      "a", grid, [](const PorkchopTransfer& t) { return t.semiMajorAxis / auKm; }, data);
  appendCells(
      "retrograde", grid, [](const PorkchopTransfer& t) { return t.retrograde ? 1.0 : 0.0; }, data);
  data += '}';

  std::string page = detail::porkchopPageHead;
  page.reserve(page.size() + data.size() + 16 +
               std::char_traits<char>::length(detail::porkchopPageTail));
  // Inside a script element "</script" would end it: '<' appears in JSON
  // only within strings, where \u003c reads back as the same character.
  for (char c : data) {
    if (c == '<') {
      page += "\\u003c";
    } else {
      page += c;
    }
  }
  page += detail::porkchopPageTail;
  return page;
}

}  // namespace varnoke
