/*
 * Builds a grid of direct transfers between two bodies and searches it for the least value of a
 * chosen quantity. The axis builders turn a span into evenly spaced epochs and throw on bad
 * bounds. computePorkchop checks the request, tabulates both bodies' states, then shares the rows
 * among a worker pool, where each cell solves its Lambert arcs from the tables alone. A cell
 * without a usable arc keeps its NaN numbers, which quantityOf passes on and minimumOf skips.
 */
#include "varnoke/launch/porkchop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "varnoke/parallel/cpus.h"
#include "varnoke/parallel/worker_pool.h"
#include "varnoke/transfer/lambert.h"

namespace varnoke {

namespace {

// Below this sine of the angle between the two positions the transfer's
// plane is not defined by them (see computePorkchop).
constexpr double leastPlaneSine = 1e-10;

// Finiteness is tested first because a NaN bound would slip through the order test: comparisons
// with NaN are false. Equal bounds pass, giving a span of a single instant.
void checkSpan(double from, double to) {
  if (!std::isfinite(from) || !std::isfinite(to)) {
    throw std::invalid_argument("a span's epochs must be finite");
  }
  if (to < from) throw std::invalid_argument("a span must not end before it starts");
}

std::string countText(std::size_t count) { return std::to_string(count); }

std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::vector<StateVector> statesAlong(const BodyStateFunction& body, const EpochAxis& axis) {
  std::vector<StateVector> states(axis.count);
  for (std::size_t i = 0; i < axis.count; ++i) states[i] = body(axis.at(i));
  return states;
}

Vector3 minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The arc the long or the short way, or none.
PorkchopTransfer transferOf(const StateVector& from, const StateVector& to, double seconds,
                            double mu, bool longWay) {
  const LambertArc arc = solveLambert(from.position, to.position, seconds, mu, longWay);
  PorkchopTransfer transfer;
  const Vector3 departureExcess = minus(arc.v1, from.velocity);
  const Vector3 arrivalExcess = minus(arc.v2, to.velocity);
  // The norm is NaN or infinite as soon as one component is, so one test covers each vector. The
  // untouched default returned here has a NaN angle, which makes exists() false.
  if (!std::isfinite(norm(departureExcess)) || !std::isfinite(norm(arrivalExcess)) ||
      !std::isfinite(arc.a) || !std::isfinite(arc.theta)) {
    return transfer;
  }
  transfer.departureExcess = departureExcess;
  transfer.arrivalExcess = arrivalExcess;
  transfer.semiMajorAxis = arc.a;
  transfer.transferAngle = arc.theta;
  return transfer;
}

PorkchopTransfer cellTransfer(const StateVector& from, const StateVector& to, double days,
                              double mu, Motion motion) {
  // Written as a negation so that NaN days are turned away along with zero and negative ones; the
  // sine test below does the same for a zero position, where 0/0 gives NaN.
  if (!(days > 0.0)) return {};
  const Vector3 normal = cross(from.position, to.position);
  const double sine = norm(normal) / (norm(from.position) * norm(to.position));
  if (!(sine >= leastPlaneSine)) return {};
  // The short way goes round the Sun the way r1 x r2 points.
  const bool shortIsPrograde = normal.z >= 0.0;
  const double seconds = days * secondsPerDay;
  const auto way = [&](bool retrograde) {
    // The last argument asks for the long way. With normal.z >= 0 a prograde request gives false
    // == true, so the short way, and a retrograde one the long way; with normal.z < 0 the two
    // swap.
    PorkchopTransfer transfer = transferOf(from, to, seconds, mu, retrograde == shortIsPrograde);
    transfer.retrograde = retrograde;
    return transfer;
  };
  if (motion != Motion::both) return way(motion == Motion::retrograde);
  const PorkchopTransfer prograde = way(false);
  const PorkchopTransfer retrograde = way(true);
  if (!retrograde.exists()) return prograde;
  // Needed before the comparison: against a NaN sum it would be false and return the empty
  // prograde transfer. Equal sums go to prograde.
  if (!prograde.exists()) return retrograde;
  return retrograde.totalSpeed() < prograde.totalSpeed() ? retrograde : prograde;
}

}  // namespace

EpochAxis axisWithStep(double from, double to, double step) {
  checkSpan(from, to);
  if (!std::isfinite(step) || !(step > 0.0)) {
    throw std::invalid_argument("a step must be a positive number of days");
  }
  // The 1e-9 makes up for rounding in the quotient: 0.3 / 0.1 comes out just under 3, and a bare
  // floor would drop the last epoch, giving 3 epochs instead of 4.
  const double steps = std::floor((to - from) / step + 1e-9);
  // Compared as a double before the cast, since converting a value too large for std::size_t is
  // undefined. Strictly less, because the count is one more than the steps.
  if (!(steps < static_cast<double>(maxAxisCount))) {
    throw std::invalid_argument("a step of " + numberText(step) + " days gives more than " +
                                countText(maxAxisCount) + " epochs on an axis");
  }
  return {from, step, static_cast<std::size_t>(steps) + 1};
}

EpochAxis axisWithCount(double from, double to, std::size_t count) {
  checkSpan(from, to);
  if (count == 0 || count > maxAxisCount) {
    throw std::invalid_argument("an axis needs 1 to " + countText(maxAxisCount) + " epochs");
  }
  // Handled apart because the division below would be by zero. The step of 1.0 has no effect, as
  // at(0) is the first epoch.
  if (count == 1) {
    if (from != to) throw std::invalid_argument("a span needs at least 2 epochs");
    return {from, 1.0, 1};
  }
  return {from, (to - from) / static_cast<double>(count - 1), count};
}

PorkchopGrid computePorkchop(const PorkchopRequest& request) {
  if (!request.departureBody || !request.arrivalBody) {
    throw std::invalid_argument("a porkchop needs the states of both bodies");
  }
  const std::size_t rows = request.departures.count;
  const std::size_t columns = request.arrivals.count;
  if (rows == 0 || columns == 0) throw std::invalid_argument("an axis has no epochs");
  // Dividing avoids an overflow of rows * columns, and columns is known to be nonzero here. For
  // 30000 columns the limit is 3333 rows.
  if (rows > maxGridCells / columns) {
    throw std::invalid_argument("a porkchop of " + countText(rows) + " by " + countText(columns) +
                                " cells is beyond the " + countText(maxGridCells) + " taken");
  }
  PorkchopGrid grid{request.departures, request.arrivals, {}};
  // Sized before the workers start: each then writes only the cells of its own row, so the vector
  // never reallocates under them and needs no lock.
  grid.cells.resize(rows * columns);
  const std::vector<StateVector> departures =
      statesAlong(request.departureBody, request.departures);
  const std::vector<StateVector> arrivals = statesAlong(request.arrivalBody, request.arrivals);

  // Rows claimed one at a time: cells near the ridges of the chart cost
  // more steps of the solver than others.
  const unsigned threads = request.threads == 0 ? availableCpus() : request.threads;
  WorkerPool pool(static_cast<unsigned>(std::min<std::size_t>(threads, rows)));
  pool.forEach(rows, [&](std::size_t, std::size_t i) {
    for (std::size_t j = 0; j < columns; ++j) {
      grid.cells[i * columns + j] = cellTransfer(departures[i], arrivals[j], grid.flightDays(i, j),
                                                 request.mu, request.motion);
    }
  });
  return grid;
}

double quantityOf(const PorkchopTransfer& transfer, PorkchopQuantity quantity) {
  switch (quantity) {
    case PorkchopQuantity::c3:
      return transfer.c3();
    case PorkchopQuantity::departureSpeed:
      return transfer.departureSpeed();
    case PorkchopQuantity::arrivalSpeed:
      return transfer.arrivalSpeed();
    case PorkchopQuantity::totalSpeed:
      return transfer.totalSpeed();
  }
  return PorkchopTransfer::nan;
}

PorkchopMinimum minimumOf(const PorkchopGrid& grid, PorkchopQuantity quantity) {
  PorkchopMinimum least;
  for (std::size_t i = 0; i < grid.departures.count; ++i) {
    for (std::size_t j = 0; j < grid.arrivals.count; ++j) {
      const double value = quantityOf(grid.cell(i, j), quantity);
      // The least value starts as NaN, so the first comparison fails until something is found; the
      // second clause admits the first value that is not NaN. The strict comparison keeps the
      // earliest of equal values.
      if (value < least.value || (!least.found && value == value)) {
        least = {true, i, j, value};
      }
    }
  }
  return least;
}

}  // namespace varnoke
