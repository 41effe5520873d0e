#pragma once

#include <cmath>

#include "varnoke/astro/vector.h"

namespace varnoke {
namespace detail {

// The equatorial frame of J2000 turned about its x axis (the equinox) by the
// obliquity of the ecliptic at J2000, 84381.448 arcseconds (the IAU 1976
// value that the ecliptic of J2000 is defined by), into the ecliptic frame
// of J2000 that the mean elements are given in.
struct EquatorialToEcliptic {
  double c = std::cos(84381.448 * std::acos(-1.0) / 648000.0);
  double s = std::sin(84381.448 * std::acos(-1.0) / 648000.0);

  Vector3 operator()(const double v[3]) const {
    return {v[0], c * v[1] + s * v[2], -s * v[1] + c * v[2]};
  }
};

}  // namespace detail
}  // namespace varnoke
