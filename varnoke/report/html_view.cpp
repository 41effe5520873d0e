#include "varnoke/report/html_view.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "varnoke/astro/constants.h"
#include "varnoke/report/detail/formatted.h"

namespace varnoke {

namespace detail {
// The page's template with the bundled script in place, before and after
// the trajectory's data (written by embed_page.cmake at build time).
extern const char trajectoryPageHead[];
extern const char trajectoryPageTail[];
}  // namespace detail

namespace {

using nlohmann::json;

std::string hex(const Colour& c) {
  const auto byte = [](double v) { return static_cast<int>(std::lround(255.0 * v)); };
  return formatted("#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
}

// A position in au to 1e-6 au (150 km), far finer than a screen shows and
// about half the text of every digit. JSON has no NaN: null for one.
json au(double km) {
  if (!std::isfinite(km)) return nullptr;
  return std::round(km / auKm * 1e6) / 1e6;
}

json flat(const std::vector<Vector3>& points) {
  json values = json::array();
  for (const Vector3& p : points) {
    values.push_back(au(p.x));
    values.push_back(au(p.y));
    values.push_back(au(p.z));
  }
  return values;
}

json finiteOrNull(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }

json pageData(const PlotData& data) {
  json orbits = json::array();
  for (const PlotData::Orbit& orbit : data.orbits) {
    orbits.push_back({{"name", orbit.name},
                      {"colour", hex(bodyColour(orbit.body))},
                      {"epoch", finiteOrNull(orbit.epoch)},
                      {"period", finiteOrNull(orbit.period)},
                      {"points", flat(orbit.points)}});
  }
  // Per leg a coast and an arc of the same number of points, as the
  // picture has them.
  json pieces = json::array();
  const std::size_t count = 2 * data.description.legs.size();
  const std::size_t piece = count == 0 ? 0 : data.path.size() / count;
  for (std::size_t k = 0; k < count && piece > 0; ++k) {
    std::vector<Vector3> points;
    for (std::size_t j = k * piece; j < (k + 1) * piece; ++j)
      points.push_back(data.path[j].position);
    pieces.push_back({{"coast", k % 2 == 0},
                      {"start", finiteOrNull(data.path[k * piece].mjd2000)},
                      {"end", finiteOrNull(data.path[(k + 1) * piece - 1].mjd2000)},
                      {"points", flat(points)}});
  }
  // Time to a distance: the coast after the final flyby up to it.
  if (!data.beyond.empty()) {
    std::vector<Vector3> points;
    for (const PathPoint& p : data.beyond) points.push_back(p.position);
    pieces.push_back({{"coast", true},
                      {"start", finiteOrNull(data.beyond.front().mjd2000)},
                      {"end", finiteOrNull(data.beyond.back().mjd2000)},
                      {"points", flat(points)}});
  }
  json markers = json::array();
  for (const PlotMarker& m : plotMarkers(data.description)) {
    markers.push_back({{"manoeuvre", m.manoeuvre},
                       {"colour", hex(m.manoeuvre ? manoeuvreColour : bodyColour(m.body))},
                       {"position", {au(m.position.x), au(m.position.y), au(m.position.z)}},
                       {"size", m.size},
                       {"epoch", finiteOrNull(m.mjd2000)},
                       {"label", m.label},
                       {"labelled", m.labelled},
                       {"details", m.details}});
  }
  return {{"title", plotTitle(data)},
          {"name", data.title},
          {"objective", plotObjective(data)},
          {"notes", plotNotes(data.description)},
          {"encounters", plotEncounterLegend(data.description)},
          {"colours",
           {{"ink", hex(inkColour)},
            {"path", hex(pathColour)},
            {"manoeuvre", hex(manoeuvreColour)},
            {"sun", hex(sunColour)}}},
          {"orbits", orbits},
          {"pieces", pieces},
          {"markers", markers}};
}

}  // namespace

std::string trajectoryPage(const PlotData& data) {
  std::string text = pageData(data).dump(-1, ' ', false, json::error_handler_t::replace);
  // Inside a script element "</script" would end it: '<' appears in JSON
  // only within strings, where \u003c reads back as the same character.
  std::string page = detail::trajectoryPageHead;
  page.reserve(page.size() + text.size() + 16 +
               std::char_traits<char>::length(detail::trajectoryPageTail));
  for (char c : text) {
    if (c == '<') {
      page += "\\u003c";
    } else {
      page += c;
    }
  }
  page += detail::trajectoryPageTail;
  return page;
}

}  // namespace varnoke
