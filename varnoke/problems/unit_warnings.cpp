/*
 * Looks for numbers in the [bounds] and [custom_body] tables that read as if given in another unit
 * or time scale, and records them through faults.warn, each with a conversion to show the likely
 * slip. Every check passes a key, a test and a message maker to one helper, which walks the
 * numbers under that key and reports the first that meets the test. Missing sections and keys are
 * passed over in silence, because requiring them is not decided here.
 */
#include "varnoke/problems/detail/unit_warnings.h"

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "varnoke/astro/calendar.h"
#include "varnoke/astro/constants.h"

namespace varnoke {
namespace detail {

namespace {

// MJD of 2000-01-01T00:00:00, the origin of MJD2000.
constexpr double mjdOfMjd2000Origin = 51544.0;

// Every number of a value, however nested in arrays; dates and text are
// not numbers.
void forEachNumber(const toml::node& node, const std::function<void(double)>& visit) {
  if (const auto* array = node.as_array()) {
    for (const toml::node& entry : *array) forEachNumber(entry, visit);
  } else if (const auto* value = node.as_floating_point()) {
    visit(value->get());
  } else if (const auto* integer = node.as_integer()) {
    // TOML keeps 40 and 40.0 as different types, so without this branch a bound written as a whole
    // number would escape the checks.
    visit(static_cast<double>(integer->get()));
  }
}

// Warns once on key of section with what, where any number of the key
// meets implausible.
void warnIfAny(const toml::table* section, const char* name, const char* key,
               const std::function<bool(double)>& implausible,
               const std::function<std::string(double)>& what, Faults& faults) {
  const toml::node* node = section == nullptr ? nullptr : section->get(key);
  if (node == nullptr) return;
  bool told = false;
  // The walk has no early exit, so told silences it after the first hit: speeds of [40, 50] give
  // one warning, which quotes 40.
  forEachNumber(*node, [&](double value) {
    if (!told && implausible(value)) {
      faults.warn(node->source(), std::string(name) + "." + key, what(value));
      told = true;
    }
  });
}

// Six significant digits, as people write them.
std::string number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

void warnOnUnits(const toml::table& root, Faults& faults) {
  // as_table gives null for a key that is not a table, and warnIfAny treats that like a missing
  // section.
  const toml::table* bounds = root.get("bounds") ? root.get("bounds")->as_table() : nullptr;
  const toml::table* custom =
      root.get("custom_body") ? root.get("custom_body")->as_table() : nullptr;
  warnIfAny(
      bounds, "bounds", "launch_speed_km_s", [](double v) { return v > 30.0; },
      [](double v) {
        return number(v) + " km/s is beyond any launch: the unit is km/s (" + number(v) +
               " m/s is " + number(v / 1000.0) + " km/s)";
      },
      faults);
  // Only whole numbers count as years: 2030 warns, since as MJD2000 it falls on 2005-07-23, while
  // 2030.5 passes.
  warnIfAny(
      bounds, "bounds", "departure_mjd2000",
      [](double v) { return v >= 1900.0 && v <= 2200.0 && v == std::floor(v); },
      [](double v) {
        return number(v) + " is MJD2000 days, " + calendarDate(v).substr(0, 10) +
               ", not the year " + number(v) + ": write a date as 2030-01-01";
      },
      faults);
  // Does not overlap the year check above, so one value never draws both warnings. For 61000 the
  // text offers 61000 - 51544 = 9456.
  warnIfAny(
      bounds, "bounds", "departure_mjd2000", [](double v) { return v > 40000.0; },
      [](double v) {
        return number(v) + " MJD2000 days is " + calendarDate(v).substr(0, 10) +
               ": MJD2000 counts days from 2000-01-01, MJD2000 = MJD - 51544 (so MJD " + number(v) +
               " is " + number(v - mjdOfMjd2000Origin) +
               "); [custom_body] epoch_mjd is the one given as an MJD";
      },
      faults);
  // 36525 days is 100 years of 365.25 days.
  warnIfAny(
      bounds, "bounds", "leg_days", [](double v) { return v > 36525.0; },
      [](double v) { return number(v) + " days is beyond a century: the unit is days"; }, faults);
  // The test is strict, so exactly one turn of 2 pi passes; 90 warns and is shown as 1.5708 rad.
  for (const char* key : {"flyby_plane_angle_rad", "final_flyby_plane_angle_rad"}) {
    warnIfAny(
        bounds, "bounds", key, [](double v) { return std::abs(v) > 2.0 * pi; },
        [](double v) {
          return number(v) + " rad is beyond a full turn: the unit is radians (" + number(v) +
                 " degrees is " + number(v * pi / 180.0) + " rad)";
        },
        faults);
  }
  warnIfAny(
      custom, "custom_body", "semi_major_axis_au", [](double a) { return a < 0.01 || a > 10000.0; },
      [](double a) {
        return number(a) +
               " AU is implausible for an orbit about the Sun: the unit is AU (1 AU "
               "is 149597870.7 km)";
      },
      faults);
  for (const char* key : {"inclination_deg", "ascending_node_deg", "argument_of_pericentre_deg",
                          "mean_anomaly_deg"}) {
    warnIfAny(
        custom, "custom_body", key, [](double v) { return std::abs(v) > 360.0; },
        [](double v) { return number(v) + " degrees is beyond a full turn: the unit is degrees"; },
        faults);
  }
  // The reverse slip, MJD2000 days given as an MJD: 9456 is below 15020 (1900-01-01), and the text
  // offers 9456 + 51544 = 61000.
  warnIfAny(
      custom, "custom_body", "epoch_mjd", [](double v) { return v < 15020.0; },
      [](double v) {
        return "MJD " + number(v) + " is " + calendarDate(v - mjdOfMjd2000Origin).substr(0, 10) +
               ": epoch_mjd is a Modified Julian Date, MJD = MJD2000 + 51544 (so " + number(v) +
               " MJD2000 days is MJD " + number(v + mjdOfMjd2000Origin) +
               "), unlike departure_mjd2000";
      },
      faults);
}

}  // namespace detail
}  // namespace varnoke
