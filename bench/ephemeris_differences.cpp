// How far the mean elements and ERFA's planetary theory put each planet,
// Mercury to Neptune, at the start of every month from 2000 to 2100: one
// line per epoch, MJD2000 and eight distances (km), for
// bench/plot_ephemeris_differences.py.
#include <cmath>
#include <cstdio>

#include "varnoke/astro/vector.h"
#include "varnoke/ephemerides/erfa_planets.h"
#include "varnoke/ephemeris/planets.h"

int main() {
  const varnoke::ErfaPlanets theory;
  std::printf("# mjd2000 Mercury Venus Earth Mars Jupiter Saturn Uranus Neptune (km)\n");
  for (int month = 0; month <= 100 * 12; ++month) {
    const double mjd2000 = std::floor(month * 365.25 / 12.0);
    std::printf("%.1f", mjd2000);
    for (varnoke::BodyCode code = 1; code <= 8; ++code) {
      const varnoke::Vector3 a = varnoke::planetEphemeris(mjd2000, code).position;
      const varnoke::Vector3 b = theory.state(mjd2000, code).position;
      std::printf(" %.6e", std::hypot(a.x - b.x, a.y - b.y, a.z - b.z));
    }
    std::printf("\n");
  }
  return 0;
}
