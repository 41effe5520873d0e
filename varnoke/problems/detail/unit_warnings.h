#pragma once

#include <toml++/toml.h>

#include "varnoke/problems/detail/faults.h"

namespace varnoke {
namespace detail {

// Warnings on the numbers of a problem file that fit another unit better
// than their own: a launch speed in m/s, years or MJD for MJD2000 days, an
// MJD2000 epoch for an MJD one, degrees for radians, days beyond a
// century, a semi-major axis in km. Each says how to write the value.
void warnOnUnits(const toml::table& root, Faults& faults);

}  // namespace detail
}  // namespace varnoke
