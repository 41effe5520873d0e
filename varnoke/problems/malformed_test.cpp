// Malformed problem files, each with the message it must get: the file, the
// line where the fault is (none for what is missing at the top), the key
// and what is wrong.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "varnoke/problems/problem_file.h"

namespace varnoke {
namespace {

// A valid problem: the cases below replace lines of it or add lines at the
// end.
const std::vector<std::string> valid = {
    R"(objective = "rendezvous")",
    R"(sequence = ["Earth", "Venus", "Mars"])",
    "[bounds]",
    "departure_mjd2000 = [7000, 8000]",
    "launch_speed_km_s = [0.0, 4.0]",
    "leg_days = [100.0, 400.0]",
    "manoeuvre_fraction = [0.1, 0.9]",
    "flyby_radius = [1.1, 5.0]",
};

const std::string customBody = R"(
[custom_body]
name = "Rock"
semi_major_axis_au = 1.5
eccentricity = 0.1
inclination_deg = 1.0
ascending_node_deg = 2.0
argument_of_pericentre_deg = 3.0
mean_anomaly_deg = 4.0
epoch_mjd = 60000.0
)";

const std::string customHyperbola = R"(
[custom_body]
name = "Rock"
semi_major_axis_au = 1.5
eccentricity = 1.5
inclination_deg = 1.0
ascending_node_deg = 2.0
argument_of_pericentre_deg = 3.0
mean_anomaly_deg = 4.0
epoch_mjd = 60000.0
)";

// One replacement in the valid file. Empty text blanks the line but keeps its place, so the lines
// after it hold their numbers. Text with a newline inside pushes them all down by one.
struct Edit {
  int line;  // 1-based line of the valid file replaced by text
  std::string text;
};

// One malformed file, told as its differences from the valid one, and the text that its error must
// contain.
struct MalformedCase {
  const char* name;
  std::vector<Edit> edits;
  std::string appended;  // lines added at the end (from line 9 on)
  // Looked for as a substring, so a case may leave out the end of a long message, or the file and
  // line. Other faults reported for the same file do not make the case fail.
  std::string message;   // what the message holds (one of its lines)
};

const std::string rock = "sequence = [\"Earth\", \"Venus\", \"Rock\"]";
const std::string insertion = "objective = \"orbit-insertion\"";
const std::string distance = "objective = \"time-to-distance\"";

// The strings above are used while this table is initialised. Objects of one source file are
// initialised in the order of their definitions, so those strings must stay above it. Adding a
// line to the valid file or to a custom body section shifts the line numbers that the messages
// here expect.
const MalformedCase malformedCases[] = {
    {"a letter outside a string",
     {{6, "leg_days = [100.0, 400.0] \xc3\xa9"}},
     "",
     "bad.toml:6: the character U+00E9 stands outside a string or comment, where TOML does not "
     "allow it"},
    // U+FEFB, on which the TOML reader's test for white space would reach
    // an unreachable branch.
    {"U+FEFB between tokens",
     {{5, "launch_speed_km_s = [0.0,\xef\xbb\xbb 4.0]"}},
     "",
     "bad.toml:5: the character U+FEFB stands outside a string or comment"},
    {"not TOML",
     {{6, "leg_days = [100.0, 400.0"}},
     "",
     // The array runs on into line 7, where the reader stops; the fault is
     // where it was opened.
     "bad.toml:6: a bracket opened here is still open on line 7: Error while parsing array: "
     "expected comma or closing ']'"},
    {"unknown key at the top",
     {{1, "objective = \"rendezvous\"\ntarget = \"Mars\""}},
     "",
     "bad.toml:2: target: unknown key (known here: name, objective, sequence,"},
    {"unknown key in a section",
     {},
     "leg_day = [1.0, 2.0]",
     "bad.toml:9: bounds.leg_day: unknown key (known here: departure_mjd2000,"},
    {"unknown objective",
     {{1, "objective = \"flyby\""}},
     "",
     "bad.toml:1: objective: expected one of rendezvous, rendezvous+launch, orbit-insertion,"},
    {"no objective", {{1, ""}}, "", "bad.toml: objective: missing"},
    {"name not text",
     {{1, "objective = \"rendezvous\"\nname = 5"}},
     "",
     "bad.toml:2: name: expected a string"},
    {"unknown body",
     {{2, R"(sequence = ["Earth", "Vulcan", "Mars"])"}},
     "",
     "bad.toml:2: sequence: unknown body \"Vulcan\": Mercury ... Pluto, or the name of "
     "[custom_body], which is not defined"},
    {"custom body not defined", {{2, rock}}, "", "unknown body \"Rock\""},
    {"a number as a body",
     {{2, R"(sequence = ["Earth", 4])"}},
     "",
     "bad.toml:2: sequence: expected body names"},
    {"one body",
     {{2, R"(sequence = ["Earth"])"}},
     "",
     "bad.toml:2: sequence: needs at least two bodies, a departure and an arrival"},
    {"no sequence", {{2, ""}}, "", "bad.toml: sequence: missing"},
    {"flyby without a radius",
     {{2, R"(sequence = ["Earth", "Uranus", "Mars"])"}},
     "",
     "bad.toml:2: sequence: a flyby of Uranus: the body tables give no radius for it (flybys "
     "can be of Mercury to Saturn)"},
    {"flyby of the custom body",
     {{2, R"(sequence = ["Earth", "Rock", "Mars"])"}},
     customBody,
     "bad.toml:2: sequence: a flyby of Rock: the body tables give no radius for it"},
    {"final flyby of Neptune",
     {{1, distance}, {2, R"(sequence = ["Earth", "Venus", "Neptune"])"}},
     "[time_to_distance]\ndistance_au = 40.0",
     "bad.toml:2: sequence: a flyby of Neptune:"},
    {"orbit insertion at Pluto",
     {{1, insertion}, {2, R"(sequence = ["Earth", "Venus", "Pluto"])"}},
     "[orbit_insertion]\npericentre_radius_km = 2000.0\neccentricity = 0.5",
     "bad.toml:2: sequence: an orbit insertion at Pluto: the body tables give no gravitational "
     "parameter for it"},
    {"missing section",
     {{1, insertion}},
     "",
     "bad.toml: [orbit_insertion]: missing; an orbit-insertion objective needs it"},
    {"unused section",
     {},
     "[time_to_distance]\ndistance_au = 5.0",
     "bad.toml:9: [time_to_distance]: not used: only the time-to-distance objective reads it"},
    {"custom body not used",
     {},
     customBody,
     "bad.toml:10: [custom_body]: not used: only a sequence that names it reads it"},
    {"custom body named like a planet",
     {},
     "[custom_body]\nname = \"mars\"",
     "bad.toml:10: custom_body.name: \"mars\" is the name of a body of the tables"},
    {"custom body defined twice", {{2, rock}}, customBody + customBody, "bad.toml:20:"},
    {"custom body incomplete",
     {{2, rock}},
     "[custom_body]\nname = \"Rock\"",
     "bad.toml:9: custom_body.semi_major_axis_au: missing"},
    {"custom orbit not an ellipse",
     {{2, rock}},
     customHyperbola,
     "bad.toml:13: custom_body.eccentricity: must lie in [0, 1): an ellipse"},
    {"insertion eccentricity",
     {{1, insertion}},
     "[orbit_insertion]\npericentre_radius_km = 4000.0\neccentricity = 1.0",
     "bad.toml:11: orbit_insertion.eccentricity: must lie in [0, 1): a bound orbit"},
    {"insertion at a massless custom body",
     {{1, insertion}, {2, rock}},
     "[orbit_insertion]\npericentre_radius_km = 40.0\neccentricity = 0.0" + customBody +
         "mu_km3_s2 = 0.0",
     "bad.toml:21: custom_body.mu_km3_s2: must be > 0 for an orbit insertion at the body"},
    {"distance not positive",
     {{1, distance}, {2, R"(sequence = ["Earth", "Venus", "Earth"])"}},
     "[time_to_distance]\ndistance_au = -1",
     "bad.toml:10: time_to_distance.distance_au: must be finite and > 0"},
    {"threshold NaN",
     {{1, distance}, {2, R"(sequence = ["Earth", "Venus", "Earth"])"}},
     "[time_to_distance]\ndistance_au = 5\ntotal_delta_v_threshold_km_s = nan",
     "bad.toml:11: time_to_distance.total_delta_v_threshold_km_s: must be >= 0 (inf for none)"},
    {"no bounds", {{3, "[orbit]"}}, "", "bad.toml: [bounds]: missing; the search box needs it"},
    {"missing bound", {{7, ""}}, "", "bad.toml:3: bounds.manoeuvre_fraction: missing"},
    {"inverted pair",
     {{6, "leg_days = [400.0, 100.0]"}},
     "",
     "bad.toml:6: bounds.leg_days: the lower bound 400 must be below the upper bound 100"},
    {"empty pair",
     {{5, "launch_speed_km_s = [3.0, 3.0]"}},
     "",
     "bad.toml:5: bounds.launch_speed_km_s: the lower bound 3 must be below the upper bound 3"},
    {"infinite bound",
     {{5, "launch_speed_km_s = [0.0, inf]"}},
     "",
     "bad.toml:5: bounds.launch_speed_km_s: both bounds must be finite"},
    {"NaN bound",
     {{4, "departure_mjd2000 = [nan, 8000]"}},
     "",
     "bad.toml:4: bounds.departure_mjd2000: both bounds must be finite"},
    {"not a pair",
     {{8, "flyby_radius = [1.1]"}},
     "",
     "bad.toml:8: bounds.flyby_radius: expected a pair [lower, upper]"},
    {"text as a bound",
     {{8, "flyby_radius = [1.1, \"far\"]"}},
     "",
     "bad.toml:8: bounds.flyby_radius: expected a number"},
    {"not a date",
     {{4, "departure_mjd2000 = [\"soon\", 8000]"}},
     "",
     "bad.toml:4: bounds.departure_mjd2000: expected MJD2000 days or a date such as 2030-01-01"},
    {"too many pairs",
     {{6, "leg_days = [[100.0, 400.0], [1, 2], [3, 4]]"}},
     "",
     "bad.toml:6: bounds.leg_days: 3 pairs for 2 legs: give one pair for each or one pair for "
     "all"},
    {"two pairs for one entry",
     {{5, "launch_speed_km_s = [[0.0, 4.0], [1, 2]]"}},
     "",
     "bad.toml:5: bounds.launch_speed_km_s: expected a pair [lower, upper]"},
    {"flyby bounds without flybys",
     {{2, R"(sequence = ["Earth", "Mars"])"}},
     "",
     "bad.toml:8: bounds.flyby_radius: a sequence of two bodies has no flybys between departure "
     "and arrival"},
    {"final flyby without time to distance",
     {},
     "final_flyby_radius = [1.1, 2.0]",
     "bad.toml:9: bounds.final_flyby_radius: only the time-to-distance objective has a final "
     "flyby"},
    {"fraction reaching one",
     {{7, "manoeuvre_fraction = [0.1, 1.0]"}},
     "",
     "bad.toml:7: bounds.manoeuvre_fraction: must lie in [0, 1): the transfer arc needs time"},
    {"negative leg",
     {{6, "leg_days = [[-1.0, 400.0], [1, 2]]"}},
     "",
     "bad.toml:6: bounds.leg_days: must be > 0"},
    {"launch v beyond one",
     {},
     "launch_v = [0.0, 1.5]",
     "bad.toml:9: bounds.launch_v: must lie in [0, 1]"},
    {"negative launch speed",
     {{5, "launch_speed_km_s = [-1.0, 4.0]"}},
     "",
     "bad.toml:5: bounds.launch_speed_km_s: must be >= 0"},
};

std::string caseText(const MalformedCase& c) {
  std::vector<std::string> lines = valid;
  // Edits index the list of lines, not the joined text, so a replacement that holds two lines does
  // not move the target of a later edit. The number must lie in 1 to 8, since nothing checks it.
  for (const Edit& edit : c.edits) lines[edit.line - 1] = edit.text;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text + c.appended + "\n";
}

// Runs each case through parseProblem. A failed expectation does not end the loop, so one run
// shows every case whose message differs, with the trace giving the case's name.
TEST(MalformedProblemFile, EachFaultHasItsOwnMessage) {
  for (const MalformedCase& c : malformedCases) {
    SCOPED_TRACE(c.name);
    const std::string text = caseText(c);
    try {
      parseProblem(text, "bad.toml");
      // Reached only when parsing returns without an exception, which would mean that the
      // malformed file was taken as a valid one.
      ADD_FAILURE() << "accepted:\n" << text;
    } catch (const ProblemFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << "message:\n"
          << error.what() << "\nfile:\n"
          << text;
    }
  }
}

// Guards the base of the cases above: they only look for one message among the faults, so a fault
// in the valid lines themselves could go unnoticed there.
TEST(MalformedProblemFile, TheValidBaseLoads) {
  std::string text;
  for (const std::string& line : valid) text += line + "\n";
  EXPECT_NO_THROW(parseProblem(text, "good.toml"));
  // Other scripts in strings and comments, an escape for the letters the
  // reader cannot take as they are, and a byte-order mark.
  const std::string named =
      "\xef\xbb\xbfname = \"Com\\u00E8te \xe6\x9c\xa8\xe6\x98\x9f\"  # \xe2\x86\x92\n" + text;
  EXPECT_EQ(parseProblem(named, "good.toml").name, "Com\xc3\xa8te \xe6\x9c\xa8\xe6\x98\x9f");
}

// Every fault of a file is told at once, one a line.
TEST(MalformedProblemFile, AllFaultsAreToldTogether) {
  std::vector<std::string> lines = valid;
  lines[0] = "objective = \"rendezvous\"\ncolour = \"red\"";
  lines[5] = "leg_days = [400.0, 100.0]";
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  try {
    parseProblem(text, "bad.toml");
    FAIL();
  } catch (const ProblemFileError& error) {
    const std::string message = error.what();
    // A search from the end that is limited to position 0 matches only at the start of the
    // message, so the unknown key must be the first fault told.
    EXPECT_EQ(message.rfind("bad.toml:2: colour: unknown key", 0), 0u) << message;
    // The newline in the searched text makes sure that the second fault starts a line of its own.
    EXPECT_NE(message.find("\nbad.toml:7: bounds.leg_days: the lower bound 400"), std::string::npos)
        << message;
  }
}

}  // namespace
}  // namespace varnoke
