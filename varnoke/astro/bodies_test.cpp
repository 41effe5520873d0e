#include "varnoke/astro/bodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace varnoke {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

struct TableCase {
  BodyCode code;
  double expected;  // NaN where the tables have no entry
};

void expectTable(double (*lookup)(BodyCode), const TableCase* begin, const TableCase* end) {
  for (const TableCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->code);
    if (std::isnan(c->expected)) {
      EXPECT_TRUE(std::isnan(lookup(c->code)));
    } else {
      EXPECT_EQ(lookup(c->code), c->expected);
    }
  }
}

// The published table of gravitational parameters (km^3/s^2): the Sun to
// Neptune; Pluto, custom and negative codes have none.
const TableCase muCases[] = {
    {0, 1.32712428e11}, {1, 22321.0}, {3, 398601.19}, {4, 42828.3}, {6, 37939519.70883},
    {8, 6800000.0},     {9, nan},     {10, nan},      {-1, nan},    {-100, nan},
};

TEST(TabulatedGravitationalParameter, CoversTheSunToNeptune) {
  expectTable(tabulatedGravitationalParameter, std::begin(muCases), std::end(muCases));
}

// Radii (km) exist for Mercury to Saturn only.
const TableCase radiusCases[] = {
    {1, 2440.0}, {2, 6052.0}, {3, 6378.0}, {4, 3397.0}, {5, 71492.0}, {6, 60330.0},
    {0, nan},    {7, nan},    {8, nan},    {9, nan},    {10, nan},    {-1, nan},
};

TEST(FlybyBodyRadius, CoversMercuryToSaturn) {
  expectTable(flybyBodyRadius, std::begin(radiusCases), std::end(radiusCases));
}

TEST(BodyName, NamesEveryCode) {
  const std::pair<BodyCode, const char*> names[] = {
      {0, "Sun"},          {3, "Earth"},        {4, "Mars"},          {9, "Pluto"},
      {10, "custom body"}, {11, "custom body"}, {-1, "unknown body"},
  };
  for (const auto& [code, name] : names) EXPECT_STREQ(bodyName(code), name) << code;
}

}  // namespace
}  // namespace varnoke
