// Porkchop grids: the direct transfer between two bodies for every pair of
// a departure and an arrival epoch, the charts mission designers read
// launch energy and arrival speed from.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/vector.h"

namespace varnoke {

// Heliocentric state of a body at an epoch (MJD2000 days): position (km)
// and velocity (km/s).
using BodyStateFunction = std::function<StateVector(double mjd2000)>;

// Evenly spaced epochs: first, first + step, ..., count of them (MJD2000).
struct EpochAxis {
  double first = 0.0;
  double step = 1.0;  // days
  std::size_t count = 0;

  double at(std::size_t i) const { return first + step * static_cast<double>(i); }
};

// The axis of a span in steps of a given length.
//
// Given:
//   from   first epoch (MJD2000, days)
//   to     last epoch (MJD2000, days), >= from
//   step   spacing (days), > 0
// Returned (function value):
//          from, from + step, ... up to the last epoch not beyond to (to
//          itself when the span is a whole number of steps, within 1e-9 of
//          a step)
//
// Out of domain: throws std::invalid_argument, saying which, for a bound or
// step that is not finite, to before from, a step that is not positive, or
// more than maxAxisCount epochs.
EpochAxis axisWithStep(double from, double to, double step);

// The axis of a span with a given number of epochs.
//
// Given:
//   from    first epoch (MJD2000, days)
//   to      last epoch (MJD2000, days), >= from
//   count   number of epochs, 1 to maxAxisCount; 1 needs from == to
// Returned (function value):
//           count epochs from `from` to `to`, both included (from alone for
//           a count of 1)
//
// Out of domain: throws std::invalid_argument for bounds that are not
// finite, to before from, a count of 0 or above maxAxisCount, or a count of
// 1 for a span.
EpochAxis axisWithCount(double from, double to, std::size_t count);

// The most epochs on one axis, and the most cells of a grid: 10^8 cells
// take about 7 GB.
constexpr std::size_t maxAxisCount = 1000000;
constexpr std::size_t maxGridCells = 100000000;

// Which way round the Sun the transfers go: prograde (angular momentum
// towards ecliptic north, the way the planets go), retrograde, or whichever
// of the two needs the lower sum of excess speeds.
enum class Motion { prograde, retrograde, both };

// The transfer of one cell, or none: then every number is NaN.
struct PorkchopTransfer {
  Vector3 departureExcess{nan, nan, nan};  // the arc's velocity minus the body's (km/s)
  Vector3 arrivalExcess{nan, nan, nan};    // the same at arrival (km/s)
  double transferAngle = nan;              // rad, in (0, 2 pi)
  double semiMajorAxis = nan;              // km, negative for a hyperbola
  bool retrograde = false;

  bool exists() const { return transferAngle == transferAngle; }
  double c3() const { return dot(departureExcess, departureExcess); }  // km^2/s^2
  double departureSpeed() const { return norm(departureExcess); }      // km/s
  double arrivalSpeed() const { return norm(arrivalExcess); }          // km/s
  double totalSpeed() const { return departureSpeed() + arrivalSpeed(); }

  static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
};

// What a porkchop grid is computed from.
struct PorkchopRequest {
  BodyStateFunction departureBody;
  BodyStateFunction arrivalBody;
  EpochAxis departures;
  EpochAxis arrivals;
  double mu = sunMu;  // km^3/s^2, of the central body
  Motion motion = Motion::prograde;
  unsigned threads = 0;  // 0: availableCpus()
};

// A computed grid: cells row by row, one row per departure epoch.
struct PorkchopGrid {
  EpochAxis departures;
  EpochAxis arrivals;
  std::vector<PorkchopTransfer> cells;

  const PorkchopTransfer& cell(std::size_t departure, std::size_t arrival) const {
    return cells[departure * arrivals.count + arrival];
  }
  double flightDays(std::size_t departure, std::size_t arrival) const {
    return arrivals.at(arrival) - departures.at(departure);
  }
};

// The zero-revolution Lambert transfer of every cell, on the request's
// threads (the body states are read on the calling thread, once per
// epoch, so the state functions need not be safe to call concurrently).
//
// A cell has no transfer when the arrival is not after the departure, when
// the two positions are within 1e-10 rad of parallel or antiparallel (the
// plane of the transfer is then set by rounding alone: a relative error of
// 1e-16 in the positions would tilt it by 1e-6 rad or more), or when the
// solver gives numbers that are not finite. Every cell is the same for any
// thread count.
//
// Given:
//   request   the bodies' states, the two axes, mu (km^3/s^2), the motion
//             and the threads
// Returned (function value):
//             the grid, one row per departure epoch
//
// Out of domain: throws std::invalid_argument for an axis without epochs,
// more than maxGridCells cells, or a missing state function.
PorkchopGrid computePorkchop(const PorkchopRequest& request);

// The quantities of a cell that charts show and minima are sought of.
enum class PorkchopQuantity { c3, departureSpeed, arrivalSpeed, totalSpeed };

// Given:
//   transfer   a cell's transfer
//   quantity   which value
// Returned (function value):
//              C3 (km^2/s^2) or the speed (km/s); NaN where there is no
//              transfer
double quantityOf(const PorkchopTransfer& transfer, PorkchopQuantity quantity);

// Where a quantity is least over the grid.
struct PorkchopMinimum {
  bool found = false;  // false when no cell has a transfer
  std::size_t departure = 0;
  std::size_t arrival = 0;
  double value = PorkchopTransfer::nan;
};

// The cell of the least value of a quantity over the grid.
//
// Given:
//   grid       the computed grid
//   quantity   which value
// Returned (function value):
//              the first cell in row order among equal least values;
//              found false when no cell has a transfer (NaN cells are
//              passed over)
PorkchopMinimum minimumOf(const PorkchopGrid& grid, PorkchopQuantity quantity);

}  // namespace varnoke
