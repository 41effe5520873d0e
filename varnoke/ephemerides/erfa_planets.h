#pragma once

#include <string>

#include "varnoke/ephemeris/source.h"

namespace varnoke {

// Heliocentric states of Mercury to Neptune from ERFA's analytic planetary
// theory, eraPlan94 (accurate to arcseconds over 1000 to 3000; Earth is its
// body 3, the Earth-Moon barycentre). The epoch goes in as TDB, Julian date
// 2451544.5 plus MJD2000, in those two parts; the theory's equatorial J2000
// state is turned to the ecliptic of J2000 (obliquity 84381.448
// arcseconds) and scaled to km and km/s with ERFA's astronomical unit.
class ErfaPlanets : public EphemerisSource {
 public:
  // Given:
  //   mjd2000   epoch, TDB (days from Julian date 2451544.5)
  //   code      1 (Mercury) to 8 (Neptune)
  // Returned (function value):
  //             position (km) and velocity (km/s), ecliptic of J2000
  //
  // Out of domain: Pluto, the custom body, any other code and any epoch
  // where the theory reports that it extrapolates (outside 1000 to 3000) or
  // does not converge yield a NaN state.
  StateVector state(double mjd2000, BodyCode code) const override;

  // Throws EphemerisError, naming the body and the dates, for a code outside
  // Mercury to Neptune or a span (MJD2000, days) not within a Julian
  // millennium of J2000 (a NaN end counts as outside).
  void checkCovers(BodyCode code, double fromMjd2000, double toMjd2000) const override;
  std::string identity() const override { return "erfa-plan94"; }
  std::string description() const override {
    return "erfa-plan94, ERFA's planetary theory (Earth: the Earth-Moon barycentre)";
  }
};

}  // namespace varnoke
