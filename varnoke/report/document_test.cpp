/*
 * Checks the report on one sample flight of the mission problem, from the document itself to its
 * JSON, CSV and text forms. Each test builds its own document, so some can overwrite names in it
 * to try hostile or odd text without touching the others. Doubles that must survive unchanged are
 * compared by their bits, and the written forms by their opening text, their counts of separators
 * or the parts they must contain.
 */
#include "varnoke/report/document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testsupport/bits.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"
#include "varnoke/report/formats.h"

namespace varnoke {
namespace {

// The README's sample vector, inside the search box.
const DecisionVector sample{{1533.11,  4.11104,  0.737055, 0.766931, 365.242,  711.623,
                             260.904,  730.484,  1850,     0.396952, 0.804486, 0.278772,
                             0.137629, 0.404203, 2.82172,  1.05,     3.27727,  1.18023,
                             -1.52501, 1.80682,  -1.65377, -1.89387}};

nlohmann::ordered_json sampleDocument() {
  TrajectoryEvaluator evaluator(missionProblem());
  return reportDocument(describeTrajectory(evaluator, sample), sample, "sample problem");
}

TEST(ReportDocument, ReadsBackFromJsonBitForBit) {
  const nlohmann::ordered_json document = sampleDocument();
  const nlohmann::ordered_json read = nlohmann::ordered_json::parse(reportJsonLine(document));
  EXPECT_EQ(read, document);
  // The bits are compared because == takes 0.0 and -0.0 as equal. The expected value comes from
  // missionObjective, a separate route to the same number.
  EXPECT_EQ(testsupport::bitsOf(read["objective"].get<double>()),
            testsupport::bitsOf(missionObjective(sample)));
  const std::vector<double> x = read["decision_vector"].get<std::vector<double>>();
  // ASSERT ends the test here on a mismatch, so the loop cannot index past the end of the sample.
  ASSERT_EQ(x.size(), sample.entries.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(testsupport::bitsOf(x[i]), testsupport::bitsOf(sample.entries[i])) << i;
  }
}

TEST(ReportDocument, ListsTheMissionsEventsInFlightOrder) {
  const nlohmann::ordered_json document = sampleDocument();
  EXPECT_EQ(document["objective_kind"], "rendezvous");
  // One launch, five manoeuvres, four flybys and one arrival make 11 events.
  const char* const kinds[] = {"launch", "manoeuvre", "flyby", "manoeuvre", "flyby",  "manoeuvre",
                               "flyby",  "manoeuvre", "flyby", "manoeuvre", "arrival"};
  // Manoeuvres happen between bodies, so their name is empty.
  const char* const bodies[] = {"Earth", "", "Earth", "", "Mars",       "",
                                "Earth", "", "Earth", "", "custom body"};
  const nlohmann::ordered_json& events = document["events"];
  ASSERT_EQ(events.size(), 11u);
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i]["event"], kinds[i]);
    EXPECT_EQ(events[i]["body"], bodies[i]);
    // Every event has the same fields: one table, one struct array.
    EXPECT_EQ(events[i].size(), events[0].size());
    if (i > 0) {
      // Equal epochs are allowed, as a final flyby would share its epoch with the arrival.
      EXPECT_GE(events[i]["epoch_mjd2000"], events[i - 1]["epoch_mjd2000"]);
    }
  }
  // Launch on MJD2000 1533.11: 2004 begins on day 1461, and 72.11 days
  // later is 2004-03-13 at 02:38:24.
  EXPECT_EQ(events[0]["epoch_calendar"], "2004-03-13T02:38:24");
  EXPECT_EQ(document["legs"].size(), 5u);
  EXPECT_EQ(document["flybys"].size(), 4u);
  // Mars at 1.05 radii: 0.05 x 3397 km above the surface.
  EXPECT_NEAR(document["flybys"][1]["altitude_km"].get<double>(), 0.05 * 3397.0, 1e-9);
}

TEST(ReportDocument, ObjectiveIsTheSumOfTheListedChangesInEvaluationOrder) {
  const nlohmann::ordered_json document = sampleDocument();
  const std::vector<double> dv = document["dv_km_s"].get<std::vector<double>>();
  // Seven changes: the launch, five manoeuvres and the arrival.
  ASSERT_EQ(dv.size(), 7u);
  double sum = 0.0;
  // Starts at 1 because a plain rendezvous leaves the launch out of its objective. Floating-point
  // sums depend on their order, so the bits agree only if the changes are listed in the order in
  // which the evaluation adds them.
  for (std::size_t i = 1; i < dv.size(); ++i) sum += dv[i];
  EXPECT_EQ(testsupport::bitsOf(sum), testsupport::bitsOf(document["objective"].get<double>()));
}

TEST(ReportFormats, CsvHasAHeaderAndOneRowPerEvent) {
  const nlohmann::ordered_json document = sampleDocument();
  const std::string header = reportCsvHeader();
  const std::string rows = reportCsvRows(document, "my, file.txt", 4);
  const auto count = [](const std::string& text, char c) {
    return std::count(text.begin(), text.end(), c);
  };
  EXPECT_EQ(count(rows, '\n'), 11);
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix. The epoch 1533.11 appears with 17 significant digits, enough to read back the same
  // double.
  EXPECT_EQ(
      rows.rfind("\"my, file.txt\",4,launch,Earth,1533.1099999999999,2004-03-13T02:38:24,", 0), 0u)
      << rows.substr(0, 120);
  // Every row has the header's columns (the quoted source holds one comma).
  std::size_t start = 0;
  while (start < rows.size()) {
    const std::size_t end = rows.find('\n', start);
    // The comma inside the quoted source is taken off before the count is compared with the
    // header's.
    EXPECT_EQ(count(rows.substr(start, end - start), ',') - 1, count(header, ','));
    // Relies on every row, the last included, ending in a newline.
    start = end + 1;
  }
}

TEST(ReportFormats, TextNamesTheUnitsAndTheDates) {
  const std::string text = reportText(sampleDocument(), "sample.txt", 1);
  for (const char* part : {"sample.txt line 1: sample problem\nrendezvous, objective", "dv (km/s)",
                           "MJD2000 (d)", "altitude (km)", "2004-03-13T02:38:24", "custom body"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

// Names (of the source, of a custom body) that a spreadsheet would take for
// a formula are text in the CSV form.
TEST(ReportFormats, CsvNamesAreNeverFormulas) {
  nlohmann::ordered_json document = sampleDocument();
  document["events"][0]["body"] = "=HYPERLINK(\"http://example.org\",\"x\")";
  document["events"][1]["body"] = "@SUM(A1)";
  const std::string rows = reportCsvRows(document, "+1.txt", 4);
  // The apostrophe goes in front of the name, inside the quotes that its commas and quotes call
  // for, and each inner quote is doubled. The source has neither, so it gets the apostrophe alone.
  EXPECT_EQ(rows.rfind("'+1.txt,4,launch,\"'=HYPERLINK(\"\"http://example.org\"\",\"\"x\"\")\","
                       "1533.1099999999999,",
                       0),
            0u)
      << rows.substr(0, 120);
  EXPECT_NE(rows.find("\n'+1.txt,4,manoeuvre,'@SUM(A1),"), std::string::npos) << rows;
  // A lone "-" as the source is marked in the same way.
  EXPECT_EQ(reportCsvRows(sampleDocument(), "-", 1).rfind("'-,1,launch,Earth,", 0), 0u);
}

// A name's control characters reach the terminal as escapes: ESC [2J would
// clear the screen, ESC ]0; ... BEL set the window's title, CSI (U+009B)
// is ESC [ to some terminals.
TEST(ReportFormats, TextEscapesTheControlCharactersOfNames) {
  nlohmann::ordered_json document = sampleDocument();
  // The literal is split after \x9b because a hex escape takes every hex digit that follows:
  // joined up, the 31 would become part of it.
  document["arrival"]["body"] =
      "Rock\x1b[2J\xc2\x9b"
      "31m\r\x7f";
  document["problem"] = "Clear\x1b[2J";
  const std::string text = reportText(document, "a\x1b]0;title\x07.txt", 1);
  EXPECT_EQ(text.rfind("a\\x1b]0;title\\x07.txt line 1: Clear\\x1b[2J\n", 0), 0u) << text;
  EXPECT_NE(text.find("arrival: Rock\\x1b[2J\\u009b31m\\x0d\\x7f on "), std::string::npos) << text;
  for (const char c : text) {
    // The cast keeps UTF-8 bytes from counting as negative where char is signed, which would fail
    // them against 0x20.
    EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
  }
  // Ordinary letters beyond ASCII pass unchanged, as does U+00A0, which lies just above the
  // control range that ends at U+009F. A tab is escaped but a newline is kept.
  EXPECT_EQ(terminalText("V\xc3\xa9nus \xc2\xa0\t\n"), "V\xc3\xa9nus \xc2\xa0\\x09\n");
}

}  // namespace
}  // namespace varnoke
