#pragma once

#include <toml++/toml.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "varnoke/optimize/box.h"
#include "varnoke/problems/detail/faults.h"

// The [bounds] of a problem file: bound pairs, departure dates, and the
// groups of pairs that make the search box.
namespace varnoke {
namespace detail {

// A departure bound: MJD2000 days, or a calendar date, as a TOML date or a
// string that TOML reads as one ("2030-01-01", "2030-01-01T12:00:00").
std::optional<double> epochOf(const toml::node& node, const std::string& key, Faults& faults);

// What a bound pair may hold beyond being finite and increasing: the range
// outside which the objective is not defined, or "" for any.
using Limit = std::function<std::string(double lower, double upper)>;

std::string anyFinite(double, double);

struct Interval {
  double lower = 0.0;
  double upper = 0.0;
};

// The bounds of one group of entries (the legs, the flybys): one pair for
// all of them, or one pair each. A group of no entries takes no key.
class BoundsReader {
 public:
  BoundsReader(const toml::table& bounds, Faults& faults) : bounds_(&bounds), faults_(faults) {}

  // count entries; what names them in a message on the count ("" for a key
  // of one entry, which takes one pair), absent says why the key is wrong
  // where there are none.
  void group(const char* key, std::size_t count, const char* what, const char* absent,
             std::optional<Interval> fallback, const Limit& limit, bool dates = false);

  Box box() const { return box_; }

 private:
  void append(Interval pair, std::size_t count);

  const toml::table* bounds_;
  Faults& faults_;
  Box box_;
};

}  // namespace detail
}  // namespace varnoke
