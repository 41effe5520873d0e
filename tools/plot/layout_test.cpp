#include "tools/plot/layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using varnoke::plot::axisTicks;
using varnoke::plot::Box;
using varnoke::plot::LabelLayout;
using varnoke::plot::niceStep;
using varnoke::plot::PageMap;
using varnoke::plot::tickText;

// Hand-worked: range / 6, then the first of 1, 2, 5 times its power of ten
// that is at least that.
struct StepCase {
  double range;
  double step;
};

const StepCase stepCases[] = {
    {6.0, 1.0},    // 1 exactly
    {6.5, 2.0},    // 1.083: above 1
    {12.0, 2.0},   // 2 exactly
    {13.0, 5.0},   // 2.17
    {30.0, 5.0},   // 5 exactly
    {31.0, 10.0},  // 5.17: the next power
    {0.9, 0.2},    // 0.15
    {2.9, 0.5},    // 0.483
    {5400.0, 1000.0},
};

TEST(NiceStep, IsOneTwoOrFiveTimesAPowerOfTenForAtMostSixIntervals) {
  for (const StepCase& c : stepCases) {
    SCOPED_TRACE(c.range);
    EXPECT_DOUBLE_EQ(niceStep(c.range), c.step);
    EXPECT_LE(c.range / niceStep(c.range), 6.0 + 1e-12);
  }
}

TEST(AxisTicks, AreTheMultiplesOfTheStepInTheRange) {
  // Steps and bounds exact in binary, so that the ticks are exact too.
  EXPECT_EQ(axisTicks(-1.3, 2.2, 0.5), (std::vector<double>{-1.0, -0.5, 0.0, 0.5, 1.0, 1.5, 2.0}));
  EXPECT_EQ(axisTicks(0.0, 1.0, 0.25), (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
  EXPECT_EQ(axisTicks(0.1, 0.2, 0.5), std::vector<double>{});
  EXPECT_EQ(axisTicks(-8.0, -2.0, 4.0), (std::vector<double>{-8.0, -4.0}));
}

TEST(AxisTicks, ThatStepPastZeroReadZero) {
  // 0.1 is not exact: three steps from about -0.3 end near, not at, zero.
  const std::vector<double> ticks = axisTicks(-0.35, 0.15, 0.1);
  ASSERT_EQ(ticks.size(), 5u);
  EXPECT_NE(ticks[3], 0.0);
  EXPECT_EQ(tickText(ticks[3]), "0");
  EXPECT_EQ(tickText(-1.5), "-1.5");
  EXPECT_EQ(tickText(2e-5), "2e-05");
}

TEST(PageMap, FitsTheBoundsWithOneScaleAndCentresThem) {
  // 4 au by 2 au into 760 by 700: the width decides, 190 per au.
  const PageMap map(-2.0, 2.0, -1.0, 1.0, 1.0);
  EXPECT_DOUBLE_EQ(map.scale(), 190.0);
  EXPECT_DOUBLE_EQ(map.x(0.0), 460.0);
  EXPECT_DOUBLE_EQ(map.y(0.0), 420.0);
  EXPECT_DOUBLE_EQ(map.x(2.0), 840.0);
  EXPECT_DOUBLE_EQ(map.y(1.0), 230.0);  // up is up
  EXPECT_DOUBLE_EQ(map.u(map.x(1.25)), 1.25);
  EXPECT_DOUBLE_EQ(map.v(map.y(-0.75)), -0.75);
  // Stretched ten times, the height decides: 700 / 20.
  const PageMap stretched(-2.0, 2.0, -1.0, 1.0, 10.0);
  EXPECT_DOUBLE_EQ(stretched.scale(), 35.0);
  EXPECT_DOUBLE_EQ(stretched.y(1.0), 70.0);
}

bool inside(const Box& box, const Box& page) {
  return box.left >= page.left && box.right <= page.right && box.top >= page.top &&
         box.bottom <= page.bottom;
}

// Markers where labels crowd or meet an edge: every label is inside the
// page and clear of the others and of the markers.
struct CrowdCase {
  const char* name;
  std::vector<std::vector<double>> markers;  // x, y, radius
  double width;
};

const CrowdCase crowdCases[] = {
    {"one point, eight labels",
     {{400, 400, 6},
      {400, 400, 6},
      {400, 400, 6},
      {400, 400, 6},
      {400, 400, 6},
      {400, 400, 6},
      {400, 400, 6},
      {400, 400, 6}},
     90.0},
    {"a row", {{300, 300, 5}, {320, 300, 5}, {340, 300, 5}, {360, 300, 5}}, 120.0},
    {"by the legend", {{845, 300, 6}, {845, 330, 6}}, 150.0},
    {"top left corner", {{4, 52, 6}}, 60.0},
    // The inner solar system of an outer-planet tour: the Sun, launch,
    // flybys and manoeuvres within a few pixels of each other.
    {"a cluster",
     {{400, 400, 8},
      {410, 395, 5},
      {392, 407, 5},
      {405, 410, 5},
      {398, 390, 5},
      {415, 402, 5},
      {388, 398, 5},
      {402, 385, 5},
      {420, 410, 5},
      {395, 415, 5},
      {408, 420, 5},
      {385, 385, 5}},
     150.0},
    {"bottom edge", {{500, 815, 6}, {520, 815, 6}}, 80.0},
};

TEST(LabelLayout, KeepsLabelsApartInsideThePageAndOffTheMarkers) {
  for (const CrowdCase& c : crowdCases) {
    SCOPED_TRACE(c.name);
    LabelLayout layout;
    std::vector<Box> markers;
    for (const std::vector<double>& m : c.markers) {
      layout.reserve(m[0], m[1], m[2]);
      markers.push_back({m[0] - m[2], m[1] - m[2], m[0] + m[2], m[1] + m[2]});
    }
    std::vector<Box> labels;
    for (const std::vector<double>& m : c.markers) {
      const Box box = layout.place(m[0], m[1], c.width, m[2]);
      EXPECT_TRUE(inside(box, LabelLayout::page))
          << box.left << ' ' << box.top << ' ' << box.right << ' ' << box.bottom;
      EXPECT_NEAR(box.right - box.left, c.width + 2.0, 1e-9);
      for (const Box& other : labels) EXPECT_FALSE(box.overlaps(other));
      for (const Box& marker : markers) EXPECT_FALSE(box.overlaps(marker));
      labels.push_back(box);
    }
  }
}

TEST(LabelLayout, PutsALabelRightAboveItsMarkerWhenThereIsRoom) {
  LabelLayout layout;
  // Clearance 5: 8 to the right, baseline 8 above; the box 1 wider each
  // side, from the text's height above the baseline to 3 below it.
  const Box box = layout.place(400.0, 400.0, 50.0, 5.0);
  EXPECT_DOUBLE_EQ(box.left, 407.0);
  EXPECT_DOUBLE_EQ(box.right, 459.0);
  EXPECT_DOUBLE_EQ(box.top, 380.0);
  EXPECT_DOUBLE_EQ(box.bottom, 395.0);
}

// With every place around a marker taken, the label still stays on the
// page: here beside the legend, where it would stick out to the right.
TEST(LabelLayout, KeepsEvenACrowdedOutLabelInsideThePage) {
  LabelLayout layout;
  layout.reserve(700.0, 400.0, 400.0);  // covers every place around (800, 400)
  const Box box = layout.place(800.0, 400.0, 100.0, 6.0);
  EXPECT_TRUE(inside(box, LabelLayout::page))
      << box.left << ' ' << box.top << ' ' << box.right << ' ' << box.bottom;
}

}  // namespace

namespace inset {

using varnoke::plot::Inset;
using varnoke::plot::insetFor;
using varnoke::plot::PageMap;
using varnoke::plot::PlanePoint;

// 10 page units per au (76 au across the area's 760 units, 70 down its
// 700), the Sun at the area's centre.
PageMap tenUnitsPerAu() { return PageMap(-38.0, 38.0, -35.0, 35.0, 1.0); }

// An outer-planet tour: three events within 40 units of the Sun (4 au)
// and one 300 units out; an orbit through the top right corner. The inset
// shows 1.25 times the farthest inner event (40 units: 5 au), so 250 / 100
// = 2.5 times larger, in the first corner free of events and the Sun.
TEST(Inset, MagnifiesTheCrowdAroundTheSunInAFreeCorner) {
  const PageMap map = tenUnitsPerAu();
  ASSERT_DOUBLE_EQ(map.scale(), 10.0);
  const std::vector<PlanePoint> events = {{1.0, 0.0}, {0.0, -2.5}, {-4.0, 0.0}, {-30.0, 0.0}};
  const std::vector<PlanePoint> orbit = {{30.0, 30.0}, {25.0, 25.0}};
  const std::optional<Inset> inset = insetFor(map, events, orbit);
  ASSERT_TRUE(inset);
  EXPECT_DOUBLE_EQ(inset->radius, 5.0);
  EXPECT_DOUBLE_EQ(inset->magnification, 2.5);
  // The top right corner holds the orbit's points, the top left none.
  EXPECT_DOUBLE_EQ(inset->box.left, varnoke::plot::areaLeft + 10.0);
  EXPECT_DOUBLE_EQ(inset->box.top, varnoke::plot::areaTop + 10.0);
}

struct NoInsetCase {
  const char* name;
  std::vector<PlanePoint> events;
};

const NoInsetCase noInsetCases[] = {
    // Nothing far out: the picture is of the inner system already.
    {"no outer event", {{1.0, 0.0}, {0.0, -2.5}, {-4.0, 0.0}}},
    // Two inner events are no crowd.
    {"two inner events", {{1.0, 0.0}, {-4.0, 0.0}, {-30.0, 0.0}}},
    // The inner events spread over 55 units: an inset of 250 would show
    // them only 1.8 times larger.
    {"too little gain", {{1.0, 0.0}, {0.0, -5.5}, {-4.0, 0.0}, {-30.0, 0.0}}},
    // An event in every corner: no inset may cover one.
    {"every corner taken",
     {{1.0, 0.0},
      {0.0, -2.5},
      {-4.0, 0.0},
      {-30.0, 30.0},
      {30.0, 30.0},
      {30.0, -30.0},
      {-30.0, -27.0}}},
};

TEST(Inset, IsLeftOutWhereItWouldNotHelp) {
  for (const NoInsetCase& c : noInsetCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(insetFor(tenUnitsPerAu(), c.events, {}));
  }
}

}  // namespace inset
