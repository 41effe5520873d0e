// The porkchop grid of Earth to Mars in the 2026 opportunity, and its
// cell of least launch energy.

#include <varnoke/astro/calendar.h>
#include <varnoke/launch/body_states.h>
#include <varnoke/launch/porkchop.h>

#include <cstdio>

int main() {
  varnoke::TrajectoryProblem planets;  // only custom bodies need a problem's data
  varnoke::PorkchopRequest request;
  request.departureBody = varnoke::bodyStates(planets, varnoke::earth);
  request.arrivalBody = varnoke::bodyStates(planets, varnoke::mars);
  double from = 0.0, to = 0.0;
  varnoke::readEpoch("2026-09-01", from);
  varnoke::readEpoch("2027-01-01", to);
  request.departures = varnoke::axisWithStep(from, to, 1.0);
  varnoke::readEpoch("2027-03-01", from);
  varnoke::readEpoch("2028-03-01", to);
  request.arrivals = varnoke::axisWithStep(from, to, 1.0);

  const varnoke::PorkchopGrid grid = varnoke::computePorkchop(request);  // on every CPU
  const varnoke::PorkchopMinimum least = minimumOf(grid, varnoke::PorkchopQuantity::c3);
  const varnoke::PorkchopTransfer& transfer = grid.cell(least.departure, least.arrival);
  std::printf("least C3 %.3f km^2/s^2: depart %s, arrive %s, arrival v-inf %.3f km/s\n",
              transfer.c3(), varnoke::calendarDate(grid.departures.at(least.departure)).c_str(),
              varnoke::calendarDate(grid.arrivals.at(least.arrival)).c_str(),
              transfer.arrivalSpeed());
  return 0;
}
