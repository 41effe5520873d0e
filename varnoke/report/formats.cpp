/*
 * Turns a report document into a JSON line, CSV or a table for people, without changing it or
 * keeping state between calls. The JSON form dumps the document whole, while the CSV and table
 * forms look fields up by key, so a key renamed in the document must be renamed here too. A null
 * number becomes an empty cell in csvNumber and a dash in fixed. The CSV header and rows are
 * separate calls, so one header can precede the rows of many documents. Only the table is passed
 * through terminalText.
 */
#include "varnoke/report/formats.h"

#include <sstream>
#include <string>
#include <string_view>

#include "varnoke/report/detail/formatted.h"

namespace varnoke {

namespace {

using Json = nlohmann::ordered_json;

// A number as the CSV form writes it: %.17g, which reads back as the same
// double; an empty cell for null.
std::string csvNumber(const Json& value) {
  if (value.is_null()) return "";
  // Seventeen significant digits are enough to tell any two doubles apart: 0.1 is written as
  // 0.10000000000000001.
  return formatted("%.17g", value.get<double>());
}

// A field that may hold text with commas or quotes, quoted as CSV does;
// one that a spreadsheet would read as a formula begins with '.
std::string csvText(const std::string& name) {
  const bool formula =
      !name.empty() && std::string_view("=+-@\t\r").find(name[0]) != std::string_view::npos;
  // The apostrophe goes in before the test for quoting, so it ends up inside the quotes: =a,"b"
  // becomes '=a,"b" and then "'=a,""b""".
  const std::string text = formula ? "'" + name : name;
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside a quoted field is written twice, otherwise it would end the field.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// A number for people with a fixed count of decimals; "-" for null.
std::string fixed(const Json& value, int decimals) {
  if (value.is_null()) return "-";
  return formatted("%.*f", decimals, value.get<double>());
}

// The order here must match the order in which reportCsvRows appends its cells; nothing checks the
// two against each other.
const char* const csvColumns[] = {
    "source",
    "line",
    "event",
    "body",
    "epoch_mjd2000",
    "epoch_calendar",
    "x_km",
    "y_km",
    "z_km",
    "x_au",
    "y_au",
    "z_au",
    "dv_km_s",
    "relative_speed_in_km_s",
    "relative_speed_out_km_s",
    "pericentre_radius_km",
    "altitude_km",
    "turn_angle_deg",
};

}  // namespace

std::string reportJsonLine(const Json& document) { return document.dump() + '\n'; }

std::string reportCsvHeader() {
  std::string header;
  for (const char* column : csvColumns) {
    // An empty header marks the first column, which gets no comma before it; this relies on the
    // first name not being empty.
    if (!header.empty()) header += ',';
    header += column;
  }
  return header + '\n';
}

std::string reportCsvRows(const Json& document, const std::string& source, long line) {
  std::string rows;
  for (const Json& event : document["events"]) {
    std::string row = csvText(source) + ',' + std::to_string(line) + ',';
    // The event kind and the calendar date are written as they stand, so they must hold no comma,
    // quote or line break; source and body go through csvText.
    row += event["event"].get<std::string>() + ',' + csvText(event["body"].get<std::string>());
    row +=
        ',' + csvNumber(event["epoch_mjd2000"]) + ',' + event["epoch_calendar"].get<std::string>();
    // One cell per element: each position must hold exactly three, or the later cells of the row
    // slip out of their columns.
    for (const Json& c : event["position_km"]) row += ',' + csvNumber(c);
    for (const Json& c : event["position_au"]) row += ',' + csvNumber(c);
    for (const char* field : {"dv_km_s", "relative_speed_in_km_s", "relative_speed_out_km_s",
                              "pericentre_radius_km", "altitude_km", "turn_angle_deg"}) {
      // A value that the event lacks must be present as null, which gives an empty cell and keeps
      // the column count; a const document cannot add a missing key on lookup.
      row += ',' + csvNumber(event[field]);
    }
    rows += row + '\n';
  }
  return rows;
}

std::string reportText(const Json& document, const std::string& source, long line) {
  const Json& launch = document["launch"];
  const Json& arrival = document["arrival"];
  std::string text = source + " line " + std::to_string(line) + ": " +
                     document["problem"].get<std::string>() + "\n" +
                     document["objective_kind"].get<std::string>() + ", objective " +
                     fixed(document["objective"], 6) + ' ' +
                     document["objective_unit"].get<std::string>() + "\n\n";

  text += formatted("%-10s %-12s %-19s %12s %10s %10s %10s %10s\n", "event", "body",
                    "date (no leap s)", "MJD2000 (d)", "dv (km/s)", "x (au)", "y (au)", "z (au)");
  for (const Json& event : document["events"]) {
    const Json& p = event["position_au"];
    // Numbers arrive as text from fixed, so a dash lines up in the same column as a number. The
    // widths are minimums: a longer name is not cut but pushes the rest of its row to the right.
    text += formatted("%-10s %-12s %-19s %12s %10s %10s %10s %10s\n",
                      event["event"].get<std::string>().c_str(),
                      event["body"].get<std::string>().c_str(),
                      event["epoch_calendar"].get<std::string>().c_str(),
                      fixed(event["epoch_mjd2000"], 3).c_str(), fixed(event["dv_km_s"], 4).c_str(),
                      fixed(p[0], 5).c_str(), fixed(p[1], 5).c_str(), fixed(p[2], 5).c_str());
  }

  text += "\nlaunch: excess speed " + fixed(launch["excess_speed_km_s"], 4) + " km/s, in-plane " +
          fixed(launch["in_plane_angle_deg"], 2) + " deg, out-of-plane " +
          fixed(launch["out_of_plane_angle_deg"], 2) + " deg (" +
          (launch["counted"].get<bool>() ? "counted" : "not counted") + " in the objective)\n";

  text += formatted("\n%-4s %-12s %-12s %10s %10s %10s %10s\n", "leg", "from", "to", "T (d)",
                    "coast (d)", "arc (d)", "dv (km/s)");
  for (const Json& leg : document["legs"]) {
    // The stored index counts from 0 and the table from 1, so index 0 is shown as leg 1.
    text += formatted("%-4d %-12s %-12s %10s %10s %10s %10s\n", leg["index"].get<int>() + 1,
                      leg["from"].get<std::string>().c_str(), leg["to"].get<std::string>().c_str(),
                      fixed(leg["duration_days"], 3).c_str(), fixed(leg["coast_days"], 3).c_str(),
                      fixed(leg["arc_time_of_flight_days"], 3).c_str(),
                      fixed(leg["dv_km_s"], 4).c_str());
  }

  // Without flybys the whole section is left out, its heading included.
  if (!document["flybys"].empty()) {
    text +=
        formatted("\n%-12s %-19s %12s %12s %14s %13s %10s\n", "flyby", "date (no leap s)",
                  "v_in (km/s)", "v_out (km/s)", "pericentre (km)", "altitude (km)", "turn (deg)");
    for (const Json& flyby : document["flybys"]) {
      text += formatted(
          "%-12s %-19s %12s %12s %14s %13s %10s\n", flyby["body"].get<std::string>().c_str(),
          flyby["epoch_calendar"].get<std::string>().c_str(),
          fixed(flyby["relative_speed_in_km_s"], 4).c_str(),
          fixed(flyby["relative_speed_out_km_s"], 4).c_str(),
          fixed(flyby["pericentre_radius_km"], 1).c_str(), fixed(flyby["altitude_km"], 1).c_str(),
          fixed(flyby["turn_angle_deg"], 3).c_str());
    }
  }

  text += "\narrival: " + arrival["body"].get<std::string>() + " on " +
          arrival["epoch_calendar"].get<std::string>() + ", relative speed " +
          fixed(arrival["relative_speed_km_s"], 4) +
          " km/s; counted: " + arrival["counted_as"].get<std::string>() + ", " +
          fixed(arrival["dv_km_s"], 4) + " km/s\n";
  // This key is optional, so it is tested before it is read.
  if (document.contains("time_to_distance")) {
    const auto& distance = document["time_to_distance"];
    text += "distance: " + fixed(distance["distance_au"], 3) + " AU ";
    // The date and the days after the flyby are read only when the distance was reached.
    text += distance["reached"].get<bool>()
                ? "reached on " + distance["epoch_calendar"].get<std::string>() + ", " +
                      fixed(distance["days_after_final_flyby"], 3) + " days after the last flyby\n"
                : "never reached after the last flyby\n";
  }
  // Escaping comes last, over the finished text, so one call covers the source, the problem and
  // every name; an escape is longer than the bytes it replaces and can widen its row after
  // padding.
  return terminalText(text);
}

std::string terminalText(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // As unsigned, bytes from 0x80 up compare as 128 to 255; where char is signed they would be
    // negative and pass the test for below 0x20.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Past the end, next is 0, which lies outside 0x80 to 0x9f, so a final 0xc2 is copied
    // unchanged.
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((c < 0x20 && c != '\n') || c == 0x7f) {
      shown += formatted("\\x%02x", c);
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      shown += formatted("\\u%04x", next);  // U+0080 .. U+009F in UTF-8
      // Skips the second byte, which the escape already covers.
      ++i;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

std::string objectiveWithoutTrajectory(double objective) {
  // A finite objective is not refused; it would appear with the stream's six significant digits,
  // 1234.5678 as 1234.57.
  std::ostringstream text;
  text << "the objective is " << objective
       << " (a leg without a transfer arc, or a degenerate trajectory)";
  return text.str();
}

}  // namespace varnoke
