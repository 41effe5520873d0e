// Problem files written to crash, exhaust or deceive the loader, each with
// what it must get: a refusal naming the file, the line and the key, or a
// load (with the warnings it deserves); and text that looks hostile but is
// fine, such as accented names.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "varnoke/problems/detail/character_guard.h"
#include "varnoke/problems/problem_file.h"

namespace varnoke {
namespace {

// A valid problem of three bodies; the cases replace a line or add lines.
const std::vector<std::string> base = {
    R"(objective = "rendezvous")",               // 1
    R"(sequence = ["Earth", "Venus", "Mars"])",  // 2
    "[bounds]",                                  // 3
    "departure_mjd2000 = [7000, 8000]",          // 4
    "launch_speed_km_s = [0.0, 4.0]",            // 5
    "leg_days = [100.0, 400.0]",                 // 6
    "manoeuvre_fraction = [0.1, 0.9]",           // 7
    "flyby_radius = [1.1, 5.0]",                 // 8
};

const std::string customRock =
    "\n[custom_body]\nname = \"Rock\"\nsemi_major_axis_au = 1.5\n"
    "eccentricity = 0.1\ninclination_deg = 1.0\n"
    "ascending_node_deg = 2.0\nargument_of_pericentre_deg = 3.0\n"
    "mean_anomaly_deg = 4.0\nepoch_mjd = 60000.0\n";

// The base with line `line` (1-based, 0 for none) replaced by `text` and
// `appended` after it.
std::string edited(int line, const std::string& text, const std::string& appended = "") {
  std::string file;
  for (int k = 1; k <= static_cast<int>(base.size()); ++k) {
    file += (k == line ? text : base[k - 1]) + "\n";
  }
  return file + appended;
}

std::string repeated(const std::string& part, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) text += part;
  return text;
}

// "a.a.a ... a" of parts parts.
std::string dottedKey(std::size_t parts) { return "a" + repeated(".a", parts - 1); }

std::string utf8(const char* text) { return text; }

struct RefusedCase {
  const char* name;
  std::string text;
  std::string message;  // the first line of the message, or the start of it
};

// Each hostile file with the start of its refusal. The numbers of the issue
// that found them: 1 bounds that are not arrays, 2 deep nesting, 3 code
// points the reader cannot take, 4 sizes, 6 widths that overflow.
const RefusedCase refusedCases[] = {
    {"1: a number for a group of pairs", edited(6, "leg_days = 300"),
     "bad.toml:6: bounds.leg_days: expected a pair [lower, upper]"},
    {"1: text for a group of pairs", edited(7, "manoeuvre_fraction = \"half\""),
     "bad.toml:7: bounds.manoeuvre_fraction: expected a pair [lower, upper]"},
    {"1: an inline table for a group of pairs", edited(8, "flyby_radius = {lower = 1.1}"),
     "bad.toml:8: bounds.flyby_radius: expected a pair [lower, upper]"},
    {"1: a number for the flyby plane angles", edited(0, "", "flyby_plane_angle_rad = 300\n"),
     "bad.toml:9: bounds.flyby_plane_angle_rad: expected a pair [lower, upper]"},
    {"2: a dotted key of 130000 parts", dottedKey(130000) + " = 1\n" + edited(0, ""),
     "bad.toml:1: nested deeper than the limit of 32"},
    {"2: a table header of 130000 parts", "[" + dottedKey(130000) + "]\n",
     "bad.toml:1: nested deeper than the limit of 32"},
    {"2: a dotted key of 34 parts in an inline table",
     edited(0, "", "x = {" + dottedKey(34) + " = 1}\n"),
     "bad.toml:9: nested deeper than the limit of 32"},
    {"2: arrays 33 deep", edited(0, "", "x = " + repeated("[", 33) + repeated("]", 33) + "\n"),
     "bad.toml:9: nested deeper than the limit of 32"},
    {"3: U+2C5E outside a string", edited(5, utf8("launch_speed_km_s = [0.0, \xe2\xb1\x9e 4.0]")),
     "bad.toml:5: the character U+2C5E stands outside a string or comment, where TOML does not "
     "allow it"},
    {"3: U+FB26 outside a string", edited(5, utf8("launch_speed_km_s = [0.0,\xef\xac\xa6 4.0]")),
     "bad.toml:5: the character U+FB26 stands outside a string or comment"},
    {"3: U+00E9 after a number", edited(6, utf8("leg_days = [100.0, 400.0] \xc3\xa9")),
     "bad.toml:6: the character U+00E9 stands outside a string or comment"},
    {"3: U+00E9 after a backslash", edited(1, utf8("objective = \"rendez\\\xc3\xa9vous\"")),
     "bad.toml:1: the character U+00E9 stands after a backslash, where an escape must stand"},
    {"3: U+00E9 in a literal string", edited(1, utf8("objective = 'rendezvous\xc3\xa9'")),
     "bad.toml:1: the character U+00E9 stands in a literal string, which the TOML reader cannot "
     "take safely: write the string in double quotes"},
    {"3: U+00E9 in a multi-line literal string",
     edited(1, utf8("objective = '''\nrendezvous\xc3\xa9'''")),
     "bad.toml:2: the character U+00E9 stands in a literal string"},
    {"3: U+00A1 in a date string", edited(4, "departure_mjd2000 = [\"\\u00A1\", 1.0]"),
     "bad.toml:4: bounds.departure_mjd2000: expected MJD2000 days or a date such as 2030-01-01"},
    {"3: another key in a date string",
     edited(4, "departure_mjd2000 = [\"2030-01-01\\nx = 1\", \"2031-01-01\"]"),
     "bad.toml:4: bounds.departure_mjd2000: expected MJD2000 days or a date such as 2030-01-01"},
    {"4: a file of more than a megabyte", edited(0, "", "#" + repeated(" ", 1 << 20) + "\n"),
     "bad.toml: larger than the limit of 1048576 bytes for a problem file"},
    // Walked in linear time: each run of quotes is counted only as far as
    // a string's delimiters need.
    {"4: a file of quotes", std::string(1000000, '"'), "bad.toml:1: "},
    {"4: 10000 bodies",
     edited(2, "sequence = [\"Earth\"" + repeated(", \"Venus\"", 9998) + ", \"Mars\"]"),
     "bad.toml:2: sequence: 10000 bodies: more than the limit of 100"},
    {"4: 101 bodies",
     edited(2, "sequence = [\"Earth\"" + repeated(", \"Venus\"", 99) + ", \"Mars\"]"),
     "bad.toml:2: sequence: 101 bodies: more than the limit of 100"},
    {"4: a name of 201 bytes", "name = \"" + repeated("n", 201) + "\"\n" + edited(0, ""),
     "bad.toml:1: name: 201 bytes: longer than the limit of 200 for a name"},
    {"4: a custom body's name of 201 bytes",
     edited(2, "sequence = [\"Earth\", \"Venus\", \"" + repeated("r", 201) + "\"]",
            "\n[custom_body]\nname = \"" + repeated("r", 201) + "\"" +
                customRock.substr(customRock.find("\nsemi"))),
     "bad.toml:11: custom_body.name: 201 bytes: longer than the limit of 200 for a name"},
    // Messages go to a terminal: a name's controls escaped, C1 too.
    {"5: control characters in a body's name",
     edited(2, "sequence = [\"Earth\", \"Ma\\u001b[2J\\u009brs\"]"),
     "bad.toml:2: sequence: unknown body \"Ma\\x1b[2J\\u009brs\": Mercury ... Pluto, or the "
     "name of [custom_body], which is not defined"},
    {"6: a departure window wider than the largest double",
     edited(4, "departure_mjd2000 = [-1e308, 1e308]"),
     "bad.toml:4: bounds.departure_mjd2000: the width upper - lower must be finite"},
};

TEST(HostileProblemFile, EachIsRefusedWithFileLineAndKey) {
  for (const RefusedCase& c : refusedCases) {
    SCOPED_TRACE(c.name);
    try {
      parseProblem(c.text, "bad.toml");
      ADD_FAILURE() << "accepted";
    } catch (const ProblemFileError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind(c.message, 0), 0u) << message.substr(0, 300);
    }
  }
}

TEST(HostileProblemFile, FilesBeyondTheSizeLimitAreNotReadWhole) {
  // An endless file: the loader stops one chunk past the limit.
  try {
    loadProblem("/dev/zero");
    FAIL() << "accepted";
  } catch (const ProblemFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "/dev/zero: larger than the limit of 1048576 bytes for a problem file");
  }
}

// toml++ 3.3's test for white space reaches its unreachable branch on
// U+00A1..U+0499, U+2C5E..U+3057 (but U+3000) and U+FB26..U+FEFE, by the
// derivation beside readsSafely: each range's ends and its neighbours.
TEST(HostileProblemFile, TheGuardKeepsExactlyTheUnreadableCodePoints) {
  struct PointCase {
    char32_t point;
    bool safe;
  };
  const PointCase points[] = {
      {0x9F, true},    {0xA0, true},    {0xA1, false},   {0x499, false},  {0x49A, true},
      {0x2C5D, true},  {0x2C5E, false}, {0x2C7D, false}, {0x2FFF, false}, {0x3000, true},
      {0x3001, false}, {0x3057, false}, {0x3058, true},  {0xFB25, true},  {0xFB26, false},
      {0xFC25, false}, {0xFEFE, false}, {0xFEFF, true},  {0xFF00, true},
  };
  for (const PointCase& p : points) {
    EXPECT_EQ(detail::readsSafely(p.point), p.safe) << std::hex << static_cast<unsigned>(p.point);
  }
}

// Valid UTF-8 in strings and comments is read as written, whatever the
// reader's test for white space makes of it: letters of every script,
// the code points it cannot take among them.
TEST(HostileProblemFile, AccentedNamesAndCommentsLoad) {
  const std::string text =
      utf8(
          "# D\xc3\xa9part vers V\xc3\xa9nus \xe2\xb1\x9e \xef\xac\xa6\n"
          "name = \"Com\xc3\xa8te vers V\xc3\xa9nus \xe2\xb1\x9e\xef\xac\xa6 \xe6\x9c\xa8\"\n") +
      edited(2, "sequence = [\"Earth\", \"Venus\", \"Com\xc3\xa8te\"]  # \xc3\xa9",
             utf8("[custom_body]  # \xc3\xa9\n"
                  "name = \"\"\"Com\xc3\xa8te\"\"\"\nsemi_major_axis_au = 1.5\n"
                  "eccentricity = 0.1\ninclination_deg = 1.0\nascending_node_deg = 2.0\n"
                  "argument_of_pericentre_deg = 3.0\nmean_anomaly_deg = 4.0\n"
                  "epoch_mjd = 60000.0\n"));
  const ProblemDefinition definition = parseProblem(text, "good.toml");
  EXPECT_EQ(definition.name, utf8("Com\xc3\xa8te vers V\xc3\xa9nus \xe2\xb1\x9e\xef\xac\xa6 "
                                  "\xe6\x9c\xa8"));
  EXPECT_EQ(definition.customBodyName, utf8("Com\xc3\xa8te"));
  EXPECT_EQ(bodyName(definition, definition.problem.sequence[2]), utf8("Com\xc3\xa8te"));
  // After a line-ending backslash, where the reader tests for white space.
  const ProblemDefinition joined = parseProblem(
      "name = \"\"\"a\\\n  " + utf8("\xef\xbb\xbb") + "\"\"\"\n" + edited(0, ""), "good.toml");
  EXPECT_EQ(joined.name, "a" + utf8("\xef\xbb\xbb"));
}

// Dotted keys and brackets up to the limit are the reader's to judge.
TEST(HostileProblemFile, NestingUpToTheLimitIsRead) {
  try {
    parseProblem(edited(0, "", "x = {" + dottedKey(32) + " = 1}\n"), "bad.toml");
    FAIL() << "accepted an unknown key";
  } catch (const ProblemFileError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("bad.toml:9: bounds.x: unknown key", 0), 0u)
        << error.what();
  }
}

struct WarnedCase {
  const char* name;
  std::string text;
  std::string warning;  // the one warning
};

// Values that fit another unit better than their own load as written, with
// a warning that says how to write them (issue 32, item 6); and box widths
// that are finite but implausible (issue 27, item 6).
const WarnedCase warnedCases[] = {
    {"launch speed in m/s", edited(5, "launch_speed_km_s = [2000.0, 5000.0]"),
     "w.toml:5: bounds.launch_speed_km_s: 2000 km/s is beyond any launch: the unit is km/s "
     "(2000 m/s is 2 km/s)"},
    // 2030 days after 2000-01-01: 1827 to 2005-01-01, then 203 into 2005.
    {"years for MJD2000 days", edited(4, "departure_mjd2000 = [2030, 2033]"),
     "w.toml:4: bounds.departure_mjd2000: 2030 is MJD2000 days, 2005-07-23, not the year 2030: "
     "write a date as 2030-01-01"},
    // 60000 days: 59900 (164 years, 40 of them leap) to 2164-01-01, then 100
    // into that leap year; as an MJD, 60000 - 51544 = 8456.
    {"an MJD for MJD2000 days", edited(4, "departure_mjd2000 = [60000, 60400]"),
     "w.toml:4: bounds.departure_mjd2000: 60000 MJD2000 days is 2164-04-10: MJD2000 counts days "
     "from 2000-01-01, MJD2000 = MJD - 51544 (so MJD 60000 is 8456); [custom_body] epoch_mjd is "
     "the one given as an MJD"},
    {"degrees for radians", edited(0, "", "flyby_plane_angle_rad = [-180, 180]\n"),
     "w.toml:9: bounds.flyby_plane_angle_rad: -180 rad is beyond a full turn: the unit is radians "
     "(-180 degrees is -3.14159 rad)"},
    {"legs of 1e308 days", edited(6, "leg_days = [1e-308, 1e308]"),
     "w.toml:6: bounds.leg_days: 1e+308 days is beyond a century: the unit is days"},
    // MJD 8456 is 43088 days before 2000-01-01; 1882-01-01 is 43098 (118
    // years, 28 of them leap) before it.
    {"an MJD2000 epoch for an MJD one",
     edited(2, "sequence = [\"Earth\", \"Venus\", \"Rock\"]",
            customRock.substr(0, customRock.find("epoch_mjd")) + "epoch_mjd = 8456\n"),
     "w.toml:18: custom_body.epoch_mjd: MJD 8456 is 1882-01-11: epoch_mjd is a Modified Julian "
     "Date, MJD = MJD2000 + 51544 (so 8456 MJD2000 days is MJD 60000), unlike "
     "departure_mjd2000"},
    {"a semi-major axis of 1e-300 AU",
     edited(2, "sequence = [\"Earth\", \"Venus\", \"Rock\"]",
            customRock.substr(0, customRock.find("semi")) + "semi_major_axis_au = 1e-300" +
                customRock.substr(customRock.find("\necc"))),
     "w.toml:12: custom_body.semi_major_axis_au: 1e-300 AU is implausible for an orbit about "
     "the Sun: the unit is AU (1 AU is 149597870.7 km)"},
    {"a mean anomaly of 1e308 degrees",
     edited(2, "sequence = [\"Earth\", \"Venus\", \"Rock\"]",
            customRock.substr(0, customRock.find("mean")) + "mean_anomaly_deg = 1e308" +
                customRock.substr(customRock.find("\nepoch"))),
     "w.toml:17: custom_body.mean_anomaly_deg: 1e+308 degrees is beyond a full turn: the unit is "
     "degrees"},
};

TEST(HostileProblemFile, ImplausibleUnitsLoadWithAWarning) {
  for (const WarnedCase& c : warnedCases) {
    SCOPED_TRACE(c.name);
    const ProblemDefinition definition = parseProblem(c.text, "w.toml");
    ASSERT_EQ(definition.warnings.size(), 1u);
    EXPECT_EQ(definition.warnings[0], c.warning);
  }
  EXPECT_TRUE(parseProblem(edited(0, ""), "w.toml").warnings.empty());
}

}  // namespace
}  // namespace varnoke
