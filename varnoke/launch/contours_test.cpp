#include "varnoke/launch/contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varnoke {
namespace {

std::vector<double> sampled(std::size_t rows, std::size_t columns,
                            double (*f)(double u, double v)) {
  std::vector<double> values(rows * columns);
  for (std::size_t i = 0; i < rows; ++i) {
    for (std::size_t j = 0; j < columns; ++j) values[i * columns + j] = f(i, j);
  }
  return values;
}

TEST(ContourLines, CloseAroundABowl) {
  // (u - 10)^2 + (v - 10)^2 = 25: a circle of radius 5 about (10, 10).
  const std::vector<double> bowl = sampled(
      21, 21, [](double u, double v) { return (u - 10.0) * (u - 10.0) + (v - 10.0) * (v - 10.0); });
  const ContourLines lines = contourLines(bowl, 21, 21, 25.0);
  ASSERT_EQ(lines.size(), 1u);
  const std::vector<GridPoint>& circle = lines[0];
  // Every crossed edge once, the first point again at the end.
  ASSERT_GT(circle.size(), 20u);
  EXPECT_EQ(circle.front().u, circle.back().u);
  EXPECT_EQ(circle.front().v, circle.back().v);
  for (const GridPoint& p : circle) {
    // Linear interpolation of a quadratic along one unit edge is off by at
    // most a quarter of a unit's square over twice the radius.
    EXPECT_NEAR(std::hypot(p.u - 10.0, p.v - 10.0), 5.0, 0.15);
  }
}

TEST(ContourLines, RunStraightAcrossAPlaneAndStopAtTheUndefined) {
  // f = u: the line u = 2.5 across every column.
  std::vector<double> plane = sampled(6, 8, [](double u, double) { return u; });
  ContourLines lines = contourLines(plane, 6, 8, 2.5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 8u);
  for (const GridPoint& p : lines[0]) EXPECT_EQ(p.u, 2.5);
  // A NaN sample at (2, 4) takes out the four squares around it: the line
  // breaks into two pieces, columns 0 to 3 and 5 to 7.
  plane[2 * 8 + 4] = std::numeric_limits<double>::quiet_NaN();
  lines = contourLines(plane, 6, 8, 2.5);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size() + lines[1].size(), 7u);
  // A level that no sample reaches: nothing.
  EXPECT_TRUE(contourLines(plane, 6, 8, 9.0).empty());
}

TEST(ContourLines, SplitASaddleByItsCentre) {
  // Corners 0 and 2 high, 1 and 3 low; the centre, their mean 1.5, is
  // above the level 1: the high corners join, the lines cut off the low.
  const std::vector<double> saddle = {3.0, 0.0, 0.0, 3.0};  // (0,0) (0,1) (1,0) (1,1)
  const ContourLines lines = contourLines(saddle, 2, 2, 1.0);
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    ASSERT_EQ(line.size(), 2u);
    // Each piece is near the low corner (0, 1) or (1, 0), a third of the
    // way from the high ones.
    const double u = 0.5 * (line[0].u + line[1].u), v = 0.5 * (line[0].v + line[1].v);
    EXPECT_NEAR(std::fabs(u - v), 2.0 / 3.0, 1e-12);
  }
}

TEST(ContourLevels, StepEvenlyUpToTheMedian) {
  std::vector<double> values;
  for (int k = 0; k <= 100; ++k) values.push_back(k);
  values.push_back(std::numeric_limits<double>::quiet_NaN());
  values.push_back(std::numeric_limits<double>::infinity());
  // Median 50 of 0 ... 100 (and the two left out); 8 levels at most: a
  // step of 10.
  EXPECT_EQ(contourLevels(values, 8), (std::vector<double>{10, 20, 30, 40, 50}));
  // Ten at most: 5 ... 50.
  EXPECT_EQ(contourLevels(values, 10).size(), 10u);
  // From 8.3 to a median of 12: steps of 0.5 for 8.
  const std::vector<double> c3 = {8.3, 9.0, 12.0, 20.0, 40.0};
  EXPECT_EQ(contourLevels(c3, 8), (std::vector<double>{8.5, 9, 9.5, 10, 10.5, 11, 11.5, 12}));
  // From 2 up to 8, four times the least, below the median 50.
  EXPECT_EQ(contourLevels({2.0, 3.0, 50.0, 60.0, 70.0}, 8),
            (std::vector<double>{3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(contourLevels({1.0, 1.0, 1.0}, 8).empty());
  EXPECT_TRUE(contourLevels({std::numeric_limits<double>::quiet_NaN()}, 8).empty());
}

}  // namespace
}  // namespace varnoke
