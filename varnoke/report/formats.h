// The report's text forms, all written from the one report document.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace varnoke {

// The document as one JSON line.
//
// Given:
//   document   a report document (reportDocument, varnoke/report/document.h)
// Returned (function value):
//              the document with nothing between its tokens and a line break
//              at the end; doubles written so that they read back as the
//              same double, NaN and infinities as null
//
// Out of domain: a string in the document that is not valid UTF-8 throws
// nlohmann::json::type_error.
std::string reportJsonLine(const nlohmann::ordered_json& document);

// Returned (function value):
//        the header row of the CSV form, with its line break
std::string reportCsvHeader();

// The document's events (launch, manoeuvres, flybys, arrival) as CSV rows,
// in flight order, in the columns of reportCsvHeader.
//
// Given:
//   document   a report document (reportDocument)
//   source     where the vector came from (a file name), the first cell
//   line       its line there, the second cell
// Returned (function value):
//              one row per event with its line break; numbers with 17
//              significant digits, empty cells for what an event lacks.
//              Text that a spreadsheet would take for a formula (a name that
//              begins with =, +, -, @, a tab or a carriage return) begins
//              with ' instead; text with a comma, a quote or a line break is
//              quoted
//
// Out of domain: a document that is not a report document (a field missing
// or of another type) is undefined behaviour or throws
// nlohmann::json::type_error.
std::string reportCsvRows(const nlohmann::ordered_json& document, const std::string& source,
                          long line);

// A table for people.
//
// Given:
//   document   a report document (reportDocument)
//   source     where the vector came from, and
//   line       its line there, for the first line of the table
// Returned (function value):
//              the objective, one row per event with its date, velocity
//              change and position, then what each flyby and leg did, units
//              in the headings, "-" for what an event lacks; the whole
//              text as terminalText writes it
//
// Out of domain: as for reportCsvRows.
std::string reportText(const nlohmann::ordered_json& document, const std::string& source,
                       long line);

// Why a trajectory has nothing to show.
//
// Given:
//   objective   the objective, not finite
// Returned (function value):
//               "the objective is nan (a leg without a transfer arc, or a
//               degenerate trajectory)", the objective as an output stream
//               writes it by default
std::string objectiveWithoutTrajectory(double objective);

// Text for a terminal, so that no name can move the cursor, clear the
// screen or set the window's title.
//
// Given:
//   text   UTF-8 text
// Returned (function value):
//          the text with its control characters (those below U+0020 but the
//          line break, U+007F, and U+0080 to U+009F) written as escapes,
//          \x1b or \u009b
//
// Out of domain: nothing is checked; bytes that are not UTF-8 (a lone 0x9b)
// pass through unchanged.
std::string terminalText(const std::string& text);

}  // namespace varnoke
