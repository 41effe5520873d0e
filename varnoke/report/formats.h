// The report's text forms, all written from the one report document.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace varnoke {

// One JSON line: the document with nothing between its tokens and a line
// break at the end. Doubles are written so that they read back as the same
// double; NaN and infinities as null.
std::string reportJsonLine(const nlohmann::ordered_json& document);

// The header row of the CSV form, with its line break.
std::string reportCsvHeader();

// One CSV row per event (launch, manoeuvres, flybys, arrival) of the
// document, in flight order, each starting with the source and its line;
// numbers with 17 significant digits, empty cells for what an event lacks.
// Text that a spreadsheet would take for a formula (a name that begins
// with =, +, -, @, a tab or a carriage return) begins with ' instead.
std::string reportCsvRows(const nlohmann::ordered_json& document, const std::string& source,
                          long line);

// A table for people: the objective, one row per event with its date,
// velocity change and position, then what each flyby and leg did, units in
// the headings; the names in it as terminalText writes them.
std::string reportText(const nlohmann::ordered_json& document, const std::string& source,
                       long line);

// Why a trajectory has nothing to show: "the objective is nan (a leg
// without a transfer arc, or a degenerate trajectory)", the objective as
// an output stream writes it by default.
std::string objectiveWithoutTrajectory(double objective);

// Text for a terminal: the control characters that names may hold (those
// below U+0020 but the line break, U+007F and U+0080 to U+009F) written as
// escapes, \x1b or \u009b, so that no name can move the cursor, clear the
// screen or set the window's title.
std::string terminalText(const std::string& text);

}  // namespace varnoke
