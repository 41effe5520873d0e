#pragma once

#include <stdexcept>
#include <string>

#include "varnoke/astro/constants.h"
#include "varnoke/astro/vector.h"

namespace varnoke {

// What is wrong with an ephemeris: a kernel that cannot be read or is
// damaged, or a body or a date that the chosen source does not cover. The
// message names the file, the body and the dates.
class EphemerisError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a problem's bodies are, when not on the mean elements: a planetary
// theory or ephemeris files, giving heliocentric states in the ecliptic and
// equinox of J2000, as the mean elements do. Evaluation is const, allocates
// nothing and may run on any number of threads at once.
class EphemerisSource {
 public:
  virtual ~EphemerisSource() = default;

  // Heliocentric state of a body of the problem.
  //
  // Given:
  //   mjd2000   epoch, TDB (days from Julian date 2451544.5)
  //   code      1 (Mercury) to 9 (Pluto), or firstCustomBody
  // Returned (function value):
  //             position (km) and velocity (km/s)
  //
  // Out of domain: a body or a date that the source does not cover yields a
  // NaN state; checkCovers tells beforehand.
  virtual StateVector state(double mjd2000, BodyCode code) const = 0;

  // Throws EphemerisError, naming the source, the body and the dates, unless
  // state gives the body at every epoch of [fromMjd2000, toMjd2000].
  virtual void checkCovers(BodyCode code, double fromMjd2000, double toMjd2000) const = 0;

  // Names the source and the contents of its data (not where they lie), for
  // a problem's fingerprint: equal for equal sources.
  virtual std::string identity() const = 0;

  // The source in words for people: "ERFA's planetary theory (eraPlan94)".
  virtual std::string description() const = 0;
};

}  // namespace varnoke
