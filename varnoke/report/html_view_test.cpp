#include "varnoke/report/html_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "varnoke/astro/constants.h"
#include "varnoke/mission/mission.h"
#include "varnoke/problems/problem_file.h"

namespace varnoke {
namespace {

// The README's sample vector, inside the search box.
const DecisionVector sample{{1533.11,  4.11104,  0.737055, 0.766931, 365.242,  711.623,
                             260.904,  730.484,  1850,     0.396952, 0.804486, 0.278772,
                             0.137629, 0.404203, 2.82172,  1.05,     3.27727,  1.18023,
                             -1.52501, 1.80682,  -1.65377, -1.89387}};

PlotData sampleData(const std::string& title) {
  TrajectoryEvaluator evaluator(missionProblem());
  return plotData(evaluator, {sample.entries.data(), sample.entries.size()}, title);
}

const std::string dataStart = "<script type=\"application/json\" id=\"trajectory-data\">";

nlohmann::json dataOf(const std::string& page) {
  const std::size_t from = page.find(dataStart);
  EXPECT_NE(from, std::string::npos);
  EXPECT_EQ(page.find(dataStart, from + 1), std::string::npos) << "a second data block";
  const std::size_t begin = from + dataStart.size();
  return nlohmann::json::parse(page.substr(begin, page.find("</script", begin) - begin));
}

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The page, its scripts cut out.
std::string markupOf(const std::string& page) {
  std::string markup;
  std::size_t at = 0;
  for (std::size_t open = page.find("<script"); open != std::string::npos;
       open = page.find("<script", at)) {
    markup += page.substr(at, open - at);
    at = page.find("</script>", open) + 9;
  }
  return markup + page.substr(at);
}

TEST(TrajectoryPage, CarriesThePathLegByLegInFlightOrder) {
  const PlotData data = sampleData("sample");
  const nlohmann::json d = dataOf(trajectoryPage(data));
  EXPECT_EQ(d["title"], plotTitle(data));
  EXPECT_EQ(d["name"], "sample");  // the title and the objective apart, for a line each
  EXPECT_EQ(d["objective"].get<std::string>().rfind("objective ", 0), 0u);
  const TrajectoryDescription& t = data.description;
  const nlohmann::json& pieces = d["pieces"];
  ASSERT_EQ(pieces.size(), 2 * t.legs.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pieces[k]["coast"], k % 2 == 0);
    EXPECT_EQ(pieces[k]["points"].size(), 3u * 401u);  // 400 steps, both ends
    // Each piece begins when the one before it ends: at the manoeuvre or
    // at the flyby.
    if (k > 0) {
      EXPECT_EQ(pieces[k]["start"], pieces[k - 1]["end"]);
    }
  }
  EXPECT_EQ(pieces.front()["start"], t.launch.encounter.epoch.mjd2000);
  EXPECT_NEAR(pieces.back()["end"].get<double>(), t.arrival.encounter.epoch.mjd2000, 1e-9);
  // The path leaves from the launch body, to the page's rounding (1e-6 au).
  const nlohmann::json& first = pieces.front()["points"];
  EXPECT_NEAR(first[0].get<double>(), t.launch.encounter.bodyPosition.x / auKm, 5.1e-7);
  EXPECT_NEAR(first[1].get<double>(), t.launch.encounter.bodyPosition.y / auKm, 5.1e-7);
  EXPECT_NEAR(first[2].get<double>(), t.launch.encounter.bodyPosition.z / auKm, 5.1e-7);
}

TEST(TrajectoryPage, CarriesEveryMarkerAndOrbitOfThePicture) {
  const PlotData data = sampleData("sample");
  const nlohmann::json d = dataOf(trajectoryPage(data));
  const std::vector<PlotMarker> markers = plotMarkers(data.description);
  ASSERT_EQ(d["markers"].size(), markers.size());
  for (std::size_t i = 0; i < markers.size(); ++i) {
    SCOPED_TRACE(markers[i].label);
    const nlohmann::json& m = d["markers"][i];
    EXPECT_EQ(m["label"], markers[i].label);
    EXPECT_EQ(m["details"], markers[i].details);
    EXPECT_EQ(m["epoch"], markers[i].mjd2000);
    EXPECT_NEAR(m["position"][0].get<double>(), markers[i].position.x / auKm, 5.1e-7);
  }
  ASSERT_EQ(d["orbits"].size(), data.orbits.size());
  const nlohmann::json& earth = d["orbits"][0];
  EXPECT_EQ(earth["name"], "Earth");
  EXPECT_EQ(earth["epoch"], data.description.launch.encounter.epoch.mjd2000);
  // Earth's two-body orbit: a year, to the eccentricity's and the mean
  // elements' share (well under a day).
  EXPECT_NEAR(earth["period"].get<double>(), daysPerYear, 1.0);
  EXPECT_EQ(earth["points"].size(), 3u * 721u);
}

// A title is text of the caller's (a file name, say): it can end no script
// element and take nothing else with it.
TEST(TrajectoryPage, KeepsAnyTitleInsideItsData) {
  const std::string plain = trajectoryPage(sampleData("plain"));
  const std::string hostile = "</script><script>alert(1)</script> \xff\xfe <!--";
  const std::string page = trajectoryPage(sampleData(hostile));
  EXPECT_EQ(occurrences(page, "</script"), occurrences(plain, "</script"));
  EXPECT_EQ(occurrences(page, "<!--"), occurrences(plain, "<!--"));
  const std::string title = dataOf(page)["title"];
  EXPECT_EQ(title.rfind("</script><script>alert(1)</script> \xef\xbf\xbd\xef\xbf\xbd <!--", 0), 0u)
      << title;
}

// Nothing the page shows comes from elsewhere: no source, link or style
// sheet to fetch.
TEST(TrajectoryPage, NeedsNoOtherFile) {
  const std::string markup = markupOf(trajectoryPage(sampleData("sample")));
  for (const char* reference : {"src=", "href=", "url(", "@import", "<link", "<iframe", "<img"}) {
    EXPECT_EQ(markup.find(reference), std::string::npos) << reference;
  }
  EXPECT_EQ(markup.rfind("<!DOCTYPE html>", 0), 0u);
}

// Any problem's page: its own bodies, legs and events, counted from the
// problem, at the middle of its box.
TEST(TrajectoryPage, ShowsTheBodiesAndLegsOfAnyProblem) {
  for (const char* name :
       {"mission", "earth_mars_rendezvous", "jupiter_orbit_insertion", "time_to_25_au"}) {
    SCOPED_TRACE(name);
    const ProblemDefinition definition =
        loadProblem(std::string(VARNOKE_PROBLEMS_DIR) + "/" + name + ".toml");
    std::vector<double> x(definition.box.lower.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      x[i] = 0.5 * (definition.box.lower[i] + definition.box.upper[i]);
    }
    TrajectoryEvaluator evaluator(definition.problem);
    const PlotData data = plotData(evaluator, {x.data(), x.size()}, name);
    ASSERT_TRUE(std::isfinite(data.description.objective));
    const nlohmann::json d = dataOf(trajectoryPage(data));
    const std::vector<BodyCode>& sequence = definition.problem.sequence;
    // Time to a distance: one more coast, after the final flyby up to the
    // distance, and a marker where it is reached.
    const std::size_t reached = data.description.distance.reached ? 1 : 0;
    EXPECT_EQ(d["pieces"].size(), 2 * (sequence.size() - 1) + reached);
    // One orbit per body, however often visited; one marker per encounter
    // and per manoeuvre.
    std::vector<BodyCode> bodies;
    for (BodyCode b : sequence) {
      if (std::find(bodies.begin(), bodies.end(), b) == bodies.end()) bodies.push_back(b);
    }
    EXPECT_EQ(d["orbits"].size(), bodies.size());
    EXPECT_EQ(d["markers"].size(), sequence.size() + sequence.size() - 1 + reached);
    for (const nlohmann::json& piece : d["pieces"]) {
      for (const nlohmann::json& v : piece["points"]) EXPECT_TRUE(v.is_number());
    }
  }
}

// The time-to-25-AU example's best vector (docs/problems.md): Jupiter flown
// by on 2037-12-21, 25 AU reached on 2043-03-18.
PlotData toDistanceData() {
  const ProblemDefinition definition =
      loadProblem(std::string(VARNOKE_PROBLEMS_DIR) + "/time_to_25_au.toml");
  const std::vector<double> x{
      12745.707010939908,  5.677667346078538,    0.4091690262398269, 0.3808344570558778,
      146.06765959421062,  533.7829411462906,    443.9343088813642,  0.01,
      0.24789848956265226, 0.010000000052988128, 1.0735663509166928, 1.0500000000000314,
      -1.2049213622300239, -1.7436970442483932,  3.60726808831783,   -1.5663921393867608};
  TrajectoryEvaluator evaluator(definition.problem);
  return plotData(evaluator, {x.data(), x.size()}, definition.name);
}

TEST(TrajectoryPage, FliesOnFromTheFinalFlybyToTheDistance) {
  const PlotData data = toDistanceData();
  const TrajectoryDescription::Distance& distance = data.description.distance;
  ASSERT_TRUE(distance.reached);
  const nlohmann::json d = dataOf(trajectoryPage(data));
  ASSERT_EQ(d["pieces"].size(), 7u);
  const nlohmann::json& beyond = d["pieces"].back();
  EXPECT_TRUE(beyond["coast"]);
  const EncounterState& flyby = data.description.arrival.encounter;
  EXPECT_EQ(beyond["start"], flyby.epoch.mjd2000);
  EXPECT_NEAR(beyond["end"].get<double>(), distance.epoch.mjd2000, 1e-9);
  EXPECT_EQ(beyond["start"], d["pieces"][5]["end"]) << "the coast begins where the last arc ends";
  const nlohmann::json& p = beyond["points"];
  const std::size_t n = p.size();
  ASSERT_EQ(n % 3, 0u);
  EXPECT_NEAR(p[0].get<double>(), flyby.bodyPosition.x / auKm, 1e-6);
  EXPECT_NEAR(p[1].get<double>(), flyby.bodyPosition.y / auKm, 1e-6);
  EXPECT_NEAR(p[2].get<double>(), flyby.bodyPosition.z / auKm, 1e-6);
  // Out at 25 AU, the page's positions to 1e-6 au.
  EXPECT_NEAR(std::hypot(p[n - 3].get<double>(), p[n - 2].get<double>(), p[n - 1].get<double>()),
              25.0, 2e-6);
}

TEST(TrajectoryPicture, NamesTheFinalFlybyAndWhereTheDistanceIsReached) {
  const PlotData data = toDistanceData();
  std::vector<std::string> labels;
  for (const PlotMarker& m : plotMarkers(data.description)) labels.push_back(m.label);
  // Launch, two flybys, the final one, the distance; then the manoeuvres.
  ASSERT_EQ(labels.size(), 8u);
  EXPECT_EQ(labels[3], "Jupiter final flyby 2037-12-21");
  EXPECT_EQ(labels[4], "25 AU reached 2043-03-18");
  for (const std::string& label : labels) EXPECT_EQ(label.find("arrival"), std::string::npos);
  const std::vector<std::string> notes = plotNotes(data.description);
  ASSERT_GE(notes.size(), 3u);
  EXPECT_EQ(notes[1], "final flyby 2037-12-21");
  EXPECT_EQ(notes[2], "25 AU reached 2043-03-18");
  EXPECT_STREQ(plotEncounterLegend(data.description), "launch, flyby, distance reached");
  // The mission ends in an arrival.
  const TrajectoryDescription mission = sampleData("sample").description;
  EXPECT_STREQ(plotEncounterLegend(mission), "launch, flyby, arrival");
  const std::vector<PlotMarker> markers = plotMarkers(mission);
  EXPECT_EQ(markers[mission.flybys.size() + 1].label.rfind("custom body arrival ", 0), 0u);
}

// Radius 3 + 9 sqrt(dv / scale) pixels, the scale the largest manoeuvre but at
// least 0.1 km/s; the manoeuvres' markers are the last ones.
TEST(TrajectoryPicture, SizesManoeuvresByTheirVelocityChange) {
  struct SizeCase {
    const char* name;
    double deltaV[5];    // km/s
    double expected[5];  // pixels
  };
  const SizeCase cases[] = {
      {"largest sets the scale", {0.8, 0.2, 0.0, 0.8, 0.05}, {12.0, 7.5, 3.0, 12.0, 5.25}},
      {"below 0.1 km/s against 0.1", {0.025, 0.0, 0.0, 0.1, 0.0}, {7.5, 3.0, 3.0, 12.0, 3.0}},
      {"all negligible", {1e-12, 0.0, 1e-12, 0.0, 0.0}, {3.0000285, 3.0, 3.0000285, 3.0, 3.0}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TrajectoryDescription description = sampleData("sample").description;
    ASSERT_EQ(description.legs.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) description.legs[k].deltaV = c.deltaV[k];
    const std::vector<PlotMarker> markers = plotMarkers(description);
    ASSERT_GE(markers.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
      const PlotMarker& m = markers[markers.size() - 5 + k];
      EXPECT_TRUE(m.manoeuvre);
      // One square root and a few roundings.
      EXPECT_NEAR(m.size, c.expected[k], 1e-6);
    }
  }
}

}  // namespace
}  // namespace varnoke
