/*
 * Takes planet states from ERFA's eraPlan94 and turns its equatorial au and au/day into ecliptic
 * km and km/s. checkCovers tests a body and a whole span up front and throws with the reason.
 * state tests a single instant and reports failure as NaN.
 */
#include "varnoke/ephemerides/erfa_planets.h"

#include <erfa.h>
#include <erfam.h>

#include <limits>

#include "varnoke/astro/bodies.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/ephemerides/detail/ecliptic.h"

namespace varnoke {

namespace {

constexpr BodyCode neptune = 8;
// The span where eraPlan94 reports no extrapolation: one Julian millennium
// (365250 days) on either side of J2000, Julian date 2451545.0.
constexpr double firstMjd2000 = 0.5 - 365250.0;
// MJD2000 zero is midnight and J2000 is noon, hence the 0.5: the span runs from -365249.5 to
// 365250.5.
constexpr double lastMjd2000 = 0.5 + 365250.0;
constexpr double kmPerAu = ERFA_DAU / 1000.0;
constexpr double kmPerSPerAuPerDay = kmPerAu / ERFA_DAYSEC;

const detail::EquatorialToEcliptic toEcliptic;

}  // namespace

StateVector ErfaPlanets::state(double mjd2000, BodyCode code) const {
  double pv[2][3];
  const bool planet = code >= 1 && code <= neptune;
  // The body test comes first, so pv is read only after a call that returned 0; the extrapolation
  // warning counts as failure too.
  if (!planet || eraPlan94(mjd2000JdOffset, mjd2000, code, pv) != 0) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {{nan, nan, nan}, {nan, nan, nan}};
  }
  const Vector3 r = toEcliptic(pv[0]);
  const Vector3 v = toEcliptic(pv[1]);
  return {{r.x * kmPerAu, r.y * kmPerAu, r.z * kmPerAu},
          {v.x * kmPerSPerAuPerDay, v.y * kmPerSPerAuPerDay, v.z * kmPerSPerAuPerDay}};
}

void ErfaPlanets::checkCovers(BodyCode code, double fromMjd2000, double toMjd2000) const {
  if (code < 1 || code > neptune) {
    throw EphemerisError(
        std::string("erfa-plan94: ERFA's planetary theory has Mercury to Neptune, not ") +
        (code >= firstCustomBody ? "the custom body" : bodyName(code)) +
        " (take its elements or an SPK kernel)");
  }
  // Negated so that a NaN limit, which fails its comparison, throws as well.
  if (!(fromMjd2000 >= firstMjd2000 && toMjd2000 <= lastMjd2000)) {
    throw EphemerisError(
        "erfa-plan94: ERFA's planetary theory holds within a Julian millennium of J2000, from " +
        calendarDate(firstMjd2000) + " to " + calendarDate(lastMjd2000) + ", the problem needs " +
        bodyName(code) + " from " + calendarDate(fromMjd2000) + " to " + calendarDate(toMjd2000));
  }
}

}  // namespace varnoke
