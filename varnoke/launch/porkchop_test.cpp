#include "varnoke/launch/porkchop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace varnoke {
namespace {

const double pi = std::acos(-1.0);

// A body on a circular orbit in the ecliptic, going round prograde, at
// angle phase at MJD2000 0.
BodyStateFunction circularOrbit(double radius, double phase) {
  const double speed = std::sqrt(sunMu / radius);
  const double rate = speed / radius * secondsPerDay;  // rad/day
  return [=](double t) {
    const double angle = phase + rate * t;
    return StateVector{{radius * std::cos(angle), radius * std::sin(angle), 0.0},
                       {-speed * std::sin(angle), speed * std::cos(angle), 0.0}};
  };
}

// The Hohmann transfer between circular orbits of radii r1 < r2 (any
// textbook): the ellipse of semi-major axis (r1 + r2) / 2 tangent to both.
struct Hohmann {
  double r1, r2;
  double departureSpeed() const {
    return std::sqrt(sunMu / r1) * (std::sqrt(2.0 * r2 / (r1 + r2)) - 1.0);
  }
  double arrivalSpeed() const {
    return std::sqrt(sunMu / r2) * (1.0 - std::sqrt(2.0 * r1 / (r1 + r2)));
  }
  double days() const {
    const double a = 0.5 * (r1 + r2);
    return pi * std::sqrt(a * a * a / sunMu) / secondsPerDay;
  }
};

// An Earth-like and a Mars-like orbit, the second placed so that it is
// opposite the first body's place at departure 0 when the cell of the
// Hohmann flight time is reached: that cell's transfer angle is 180
// degrees to rounding.
struct CoplanarCase {
  Hohmann hohmann{auKm, 1.524 * auKm};
  PorkchopRequest request;
  std::size_t opposite;  // the arrival index of the 180 degree cell

  CoplanarCase(double step, std::size_t halfWidth) {
    request.departures = {-step * halfWidth, step, 2 * halfWidth + 1};
    request.arrivals = {std::floor(hohmann.days()) - step * halfWidth, step, 2 * halfWidth + 1};
    opposite = halfWidth;
    const double arrival = request.arrivals.at(opposite);
    const double rate = std::sqrt(sunMu / hohmann.r2) / hohmann.r2 * secondsPerDay;
    request.departureBody = circularOrbit(hohmann.r1, 0.0);
    request.arrivalBody = circularOrbit(hohmann.r2, pi - rate * arrival);
  }
};

TEST(Porkchop, FindsTheHohmannTransferBetweenCoplanarCircularOrbits) {
  // Steps of 1/8 day over 8 days either side.
  CoplanarCase c(0.125, 64);
  // The arrival body opposite the departure at the Hohmann flight time:
  // the grid's arrival there is the flight time's whole days, so move the
  // phase to the flight time itself.
  const double arrival = c.request.departures.at(64) + c.hohmann.days();
  const double rate = std::sqrt(sunMu / c.hohmann.r2) / c.hohmann.r2 * secondsPerDay;
  c.request.arrivalBody = circularOrbit(c.hohmann.r2, pi - rate * arrival);
  c.request.threads = 2;
  const PorkchopGrid grid = computePorkchop(c.request);

  const double c3 = c.hohmann.departureSpeed() * c.hohmann.departureSpeed();
  const PorkchopMinimum leastC3 = minimumOf(grid, PorkchopQuantity::c3);
  const PorkchopMinimum leastArrival = minimumOf(grid, PorkchopQuantity::arrivalSpeed);
  ASSERT_TRUE(leastC3.found);
  ASSERT_TRUE(leastArrival.found);
  // No transfer between the circles needs less than Hohmann's (bar the
  // solver's own error), and the grid's finest cells come within 0.1 %.
  EXPECT_GE(leastC3.value, c3 * (1.0 - 1e-9));
  EXPECT_LE(leastC3.value, c3 * 1.001);
  EXPECT_GE(leastArrival.value, c.hohmann.arrivalSpeed() * (1.0 - 1e-9));
  EXPECT_LE(leastArrival.value, c.hohmann.arrivalSpeed() * 1.001);
  // Both near departure 0 and the Hohmann flight time.
  EXPECT_NEAR(grid.departures.at(leastC3.departure), 0.0, 2.0);
  EXPECT_NEAR(grid.flightDays(leastC3.departure, leastC3.arrival), c.hohmann.days(), 2.0);
}

TEST(Porkchop, GivesNoNumberWhereTheTransferIsUndefined) {
  CoplanarCase c(0.5, 4);
  const PorkchopGrid grid = computePorkchop(c.request);
  const auto expectNone = [](const PorkchopTransfer& t) {
    EXPECT_FALSE(t.exists());
    for (PorkchopQuantity q : {PorkchopQuantity::c3, PorkchopQuantity::departureSpeed,
                               PorkchopQuantity::arrivalSpeed, PorkchopQuantity::totalSpeed}) {
      EXPECT_TRUE(std::isnan(quantityOf(t, q)));
    }
    EXPECT_TRUE(std::isnan(t.semiMajorAxis));
  };
  {
    SCOPED_TRACE("the positions exactly opposite: no plane");
    expectNone(grid.cell(4, c.opposite));
  }
  {
    SCOPED_TRACE("its neighbours have one");
    EXPECT_TRUE(grid.cell(4, c.opposite + 1).exists());
    EXPECT_TRUE(grid.cell(3, c.opposite).exists());
  }

  // Arrivals before, at and after the departure; the positions the same at
  // a flight time of a whole revolution of both bodies.
  PorkchopRequest same;
  same.departureBody = circularOrbit(auKm, 0.0);
  same.arrivalBody = circularOrbit(auKm, 0.0);
  const double year = 2.0 * pi * std::sqrt(auKm * auKm * auKm / sunMu) / secondsPerDay;
  same.departures = {0.0, 1.0, 1};
  same.arrivals = axisWithCount(-year, year, 3);
  const PorkchopGrid sameGrid = computePorkchop(same);
  for (std::size_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    expectNone(sameGrid.cell(0, j));
  }
}

TEST(Porkchop, GoesTheWayOfMotionAsked) {
  CoplanarCase c(4.0, 2);
  const auto angularMomentumZ = [&](const PorkchopTransfer& t, std::size_t i) {
    const StateVector body = c.request.departureBody(c.request.departures.at(i));
    const Vector3& r = body.position;
    const Vector3 arc{body.velocity.x + t.departureExcess.x, body.velocity.y + t.departureExcess.y,
                      0.0};
    return r.x * arc.y - r.y * arc.x;
  };
  for (Motion motion : {Motion::prograde, Motion::retrograde, Motion::both}) {
    c.request.motion = motion;
    const PorkchopGrid grid = computePorkchop(c.request);
    for (std::size_t i = 0; i < 5; ++i) {
      for (std::size_t j = 0; j < 5; ++j) {
        const PorkchopTransfer& t = grid.cell(i, j);
        if (j == c.opposite && i == 2) continue;
        ASSERT_TRUE(t.exists());
        // Between planets on prograde circles the prograde way is always
        // the cheaper.
        const bool retrograde = motion == Motion::retrograde;
        EXPECT_EQ(t.retrograde, retrograde);
        EXPECT_EQ(angularMomentumZ(t, i) < 0.0, retrograde);
        EXPECT_GT(t.transferAngle, 0.0);
        EXPECT_LT(t.transferAngle, 2.0 * pi);
      }
    }
  }
}

TEST(Porkchop, GivesTheSameCellsOnAnyNumberOfThreads) {
  CoplanarCase c(3.0, 6);
  c.request.threads = 1;
  const PorkchopGrid one = computePorkchop(c.request);
  c.request.threads = 2;
  const PorkchopGrid two = computePorkchop(c.request);
  c.request.threads = 7;
  const PorkchopGrid seven = computePorkchop(c.request);
  const auto bits = [](const PorkchopTransfer& t) {
    const double numbers[] = {t.departureExcess.x, t.departureExcess.y, t.departureExcess.z,
                              t.arrivalExcess.x,   t.arrivalExcess.y,   t.arrivalExcess.z,
                              t.transferAngle,     t.semiMajorAxis};
    return std::string(reinterpret_cast<const char*>(numbers), sizeof numbers);
  };
  ASSERT_EQ(one.cells.size(), 13u * 13u);
  for (std::size_t k = 0; k < one.cells.size(); ++k) {
    EXPECT_EQ(bits(one.cells[k]), bits(two.cells[k])) << k;
    EXPECT_EQ(bits(one.cells[k]), bits(seven.cells[k])) << k;
  }
}

// Spans and steps that give no grid, each refused with what is wrong.
TEST(PorkchopAxes, RefuseMalformedSpansAndSteps) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    double from, to, step;
    const char* message;
  } stepCases[] = {
      {"ends before it starts", 10.0, 5.0, 1.0, "must not end before it starts"},
      {"an infinite end", 0.0, inf, 1.0, "must be finite"},
      {"a NaN start", nan, 5.0, 1.0, "must be finite"},
      {"a zero step", 0.0, 5.0, 0.0, "positive number of days"},
      {"a negative step", 0.0, 5.0, -1.0, "positive number of days"},
      {"a NaN step", 0.0, 5.0, nan, "positive number of days"},
      {"an infinite step", 0.0, 5.0, inf, "positive number of days"},
      {"too many epochs", 0.0, 1e6, 0.5, "more than 1000000 epochs"},
  };
  for (const auto& c : stepCases) {
    SCOPED_TRACE(c.name);
    try {
      axisWithStep(c.from, c.to, c.step);
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  const struct {
    const char* name;
    double from, to;
    std::size_t count;
    const char* message;
  } countCases[] = {
      {"no epochs", 0.0, 5.0, 0, "1 to 1000000 epochs"},
      {"too many", 0.0, 5.0, 1000001, "1 to 1000000 epochs"},
      {"one epoch for a span", 0.0, 5.0, 1, "at least 2 epochs"},
      {"ends before it starts", 5.0, 0.0, 3, "must not end before it starts"},
  };
  for (const auto& c : countCases) {
    SCOPED_TRACE(c.name);
    try {
      axisWithCount(c.from, c.to, c.count);
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }

  PorkchopRequest tooLarge;
  tooLarge.departureBody = circularOrbit(auKm, 0.0);
  tooLarge.arrivalBody = circularOrbit(auKm, 1.0);
  tooLarge.departures = {0.0, 1.0, 20000};
  tooLarge.arrivals = {0.0, 1.0, 20000};
  EXPECT_THROW(computePorkchop(tooLarge), std::invalid_argument);
}

TEST(PorkchopAxes, StepToTheLastEpochWithinTheSpan) {
  const struct {
    double from, to, step;
    std::size_t count;
  } cases[] = {
      {0.0, 10.0, 2.0, 6},  // a whole number of steps: to included
      {0.0, 10.0, 3.0, 4},  // 0, 3, 6, 9
      {0.0, 0.3, 0.1, 4},   // 0.3 / 0.1 is 2.9999999999999996
      {5.0, 5.0, 1.0, 1},   // a span of one epoch
  };
  for (const auto& c : cases) {
    const EpochAxis axis = axisWithStep(c.from, c.to, c.step);
    EXPECT_EQ(axis.count, c.count) << c.from << " " << c.to << " " << c.step;
    EXPECT_EQ(axis.first, c.from);
  }
  const EpochAxis counted = axisWithCount(0.0, 10.0, 5);
  EXPECT_EQ(counted.step, 2.5);
  EXPECT_EQ(counted.at(4), 10.0);
}

}  // namespace
}  // namespace varnoke
