/*
 * Turns the [bounds] section into the lower and upper vectors of a search box. Each call of group
 * looks up one key, reads its pairs through pairOf and appends them, so the order of the calls is
 * the order of the box's entries. Faults are collected instead of stopping the reading, and a
 * missing or faulty pair still fills its entries with zeros, so that later entries keep their
 * places and one pass can report several faults.
 */
#include "varnoke/problems/detail/bounds.h"

#include <cmath>

#include "varnoke/astro/calendar.h"
#include "varnoke/astro/constants.h"

namespace varnoke {
namespace detail {

namespace {

// MJD2000 of a calendar date, its time of day (UTC where an offset is
// given) included; days of 86400 s, as everywhere in the model.
double mjd2000Of(const toml::date& date, const toml::time& time, int offsetMinutes) {
  const double days = static_cast<double>(daysFromCivil(date.year, date.month, date.day));
  // The offset is taken off to reach UTC: 12:00 at +02:00 gives 43200 + (0 - 120) * 60 = 36000 s,
  // or 10:00. A negative sum moves the epoch into the day before.
  const double seconds = time.hour * 3600.0 + (time.minute - offsetMinutes) * 60.0 + time.second +
                         time.nanosecond * 1e-9;
  return days + seconds / secondsPerDay;
}

std::optional<double> epochOfDateNode(const toml::node& node) {
  if (const auto* date = node.as_date()) return mjd2000Of(date->get(), toml::time{}, 0);
  if (const auto* stamp = node.as_date_time()) {
    const toml::date_time& value = stamp->get();
    return mjd2000Of(value.date, value.time, value.offset ? value.offset->minutes : 0);
  }
  return std::nullopt;
}

std::optional<Interval> pairOf(const toml::node& node, const std::string& key, bool dates,
                               const Limit& limit, Faults& faults) {
  const toml::array* array = node.as_array();
  // Two nested pairs also make an array of size 2, hence the look at the first entry; the size
  // test comes first so that there is one.
  if (array == nullptr || array->size() != 2 || array->get(0)->is_array()) {
    faults.add(node.source(), key, "expected a pair [lower, upper]");
    return std::nullopt;
  }
  std::optional<double> ends[2];
  // Both ends are read before either is tested, so that two bad ends give two faults.
  for (int k = 0; k < 2; ++k) {
    const toml::node& end = *array->get(k);
    ends[k] = dates ? epochOf(end, key, faults) : numberOf(end, key, faults);
  }
  if (!ends[0] || !ends[1]) return std::nullopt;
  const Interval pair{*ends[0], *ends[1]};
  std::string fault;
  if (!std::isfinite(pair.lower) || !std::isfinite(pair.upper)) {
    fault = "both bounds must be finite";
  } else if (!(pair.lower < pair.upper)) {
    fault = "the lower bound " + shortest(pair.lower) + " must be below the upper bound " +
            shortest(pair.upper);
  } else if (!std::isfinite(pair.upper - pair.lower)) {
    // Finite ends can still lie too far apart: from -1e308 to 1e308 the width overflows to
    // infinity.
    fault = "the width upper - lower must be finite";
  } else {
    // limit sees only finite, increasing ends, so it need not test for that itself.
    fault = limit(pair.lower, pair.upper);
  }
  if (!fault.empty()) {
    faults.add(node.source(), key, fault);
    return std::nullopt;
  }
  return pair;
}

bool isPair(const toml::node& node) {
  const toml::array* array = node.as_array();
  return array != nullptr && !(array->size() > 0 && array->get(0)->is_array());
}

}  // namespace

std::optional<double> epochOf(const toml::node& node, const std::string& key, Faults& faults) {
  if (node.is_number()) return numberOf(node, key, faults);
  if (const std::optional<double> epoch = epochOfDateNode(node)) return epoch;
  // A date as a string goes back to the reader only if it holds nothing
  // but what a date and time are written with: no other key, no code point
  // the reader cannot take.
  const auto* text = node.as_string();
  if (text != nullptr && text->get().size() <= 64 &&
      text->get().find_first_not_of("0123456789-:.+TtZz ") == std::string::npos) {
    // Text that passes the filter may still be no date: 2030-13-45 makes the parser throw, and
    // 12.5 parses as a number. Both end at the fault below.
    try {
      const toml::table parsed = toml::parse("d = " + text->get());
      if (const toml::node* date = parsed.get("d")) {
        if (const std::optional<double> epoch = epochOfDateNode(*date)) return epoch;
      }
    } catch (const toml::parse_error&) {
    }
  }
  faults.add(node.source(), key, "expected MJD2000 days or a date such as 2030-01-01");
  return std::nullopt;
}

std::string anyFinite(double, double) { return ""; }

void BoundsReader::group(const char* key, std::size_t count, const char* what, const char* absent,
                         std::optional<Interval> fallback, const Limit& limit, bool dates) {
  const std::string path = keyPath("bounds", key);
  const toml::node* node = bounds_->get(key);
  if (count == 0) {
    if (node != nullptr) faults_.add(node->source(), path, absent);
    return;
  }
  if (node == nullptr) {
    if (fallback) {
      append(*fallback, count);
    } else {
      faults_.add(bounds_->source(), path, "missing");
      append({}, count);
    }
    return;
  }
  // One pair serves the whole group: [10, 20] with a count of 3 appends three entries of 10 and
  // three of 20. A value that is no array also comes here, for pairOf to refuse.
  if (node->as_array() == nullptr || isPair(*node) || *what == '\0') {
    append(pairOf(*node, path, dates, limit, faults_).value_or(Interval{}), count);
    return;
  }
  const toml::array& pairs = *node->as_array();
  if (pairs.size() != count) {
    faults_.add(node->source(), path,
                std::to_string(pairs.size()) + " pairs for " + std::to_string(count) + " " + what +
                    ": give one pair for each or one pair for all");
    append({}, count);
    return;
  }
  for (const toml::node& pair : pairs) {
    append(pairOf(pair, path, dates, limit, faults_).value_or(Interval{}), 1);
  }
}

void BoundsReader::append(Interval pair, std::size_t count) {
  box_.lower.insert(box_.lower.end(), count, pair.lower);
  box_.upper.insert(box_.upper.end(), count, pair.upper);
}

}  // namespace detail
}  // namespace varnoke
