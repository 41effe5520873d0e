/*
 * Turns the TOML text of a trajectory problem into a ProblemDefinition with its search box, or
 * throws a ProblemFileError. parseProblem scans the text for characters the TOML reader must not
 * meet, parses it and hands the table to definitionOf; loadProblem supplies it with the bytes of a
 * file. A fault in the scan or the parse is thrown at once, while definitionOf gathers its faults
 * in a shared Faults object and throws them together at its end. Until then its helpers return
 * placeholder values after a fault, so that reading can go on. The objective and the sequence are
 * read before the bounds because they fix how many pairs each group needs, and the order of the
 * BoundsReader calls fixes the order of the box's entries.
 */
#include "varnoke/problems/problem_file.h"

#include <toml++/toml.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "varnoke/astro/bodies.h"
#include "varnoke/astro/constants.h"

namespace varnoke {

namespace {

// Both ends are included, and the loops over the planets rely on the codes between them having no
// gaps.
constexpr BodyCode firstPlanet = 1;
constexpr BodyCode lastPlanet = 9;

// Text on one line: line breaks and other control characters escaped, as
// the reader's messages and the file's keys and names may hold them.
std::string oneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      // Room for four characters and the terminator, as in \x1b for byte 27. The cast in the
      // condition keeps UTF-8 bytes out of this branch: where char is signed, 0xC3 would be -61
      // and count as below 0x20.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      line += escaped;
    } else {
      line += c;
    }
  }
  return line;
}

// A name quoted in a message, cut after 40 characters.
std::string cut(const std::string& name) {
  // A name of 40 bytes stays whole; one of 41 gives its first 40 and the dots.
  return name.size() <= 40 ? name : name.substr(0, 40) + "...";
}

// Every fault of one text, each with where it is.
class Faults {
 public:
  // One object serves one text: the origin stands at the head of each message, and lines decides
  // whether line numbers are written at all.
  Faults(std::string origin, LineNumbers lines) : origin_(std::move(origin)), lines_(lines) {}

  void add(const toml::source_region& where, const std::string& key, const std::string& what) {
    std::string message = origin_;
    if (lines_ == LineNumbers::shown && where.begin.line > 0) {
      message += ":" + std::to_string(where.begin.line);
    }
    message += ": ";
    if (!key.empty()) message += key + ": ";
    // Keys and names come from the text: one line each, whatever they hold.
    messages_.push_back(oneLine(message + what));
  }
  void add(const std::string& key, const std::string& what) { add({}, key, what); }

  bool any() const { return !messages_.empty(); }

  // Joins the messages in the order they were found, one a line; oneLine has already removed line
  // breaks from inside them. Callers make sure there is at least one fault.
  [[noreturn]] void raise() const {
    std::string text;
    for (const std::string& message : messages_) {
      if (!text.empty()) text += '\n';
      text += message;
    }
    throw ProblemFileError(text);
  }

 private:
  std::string origin_;
  LineNumbers lines_;
  std::vector<std::string> messages_;
};

std::string joined(std::initializer_list<const char*> names) {
  std::string text;
  for (const char* name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// Top-level keys have an empty section and stand alone, as in "objective"; others get a dot, as in
// "bounds.leg_days".
std::string keyPath(const std::string& section, std::string_view key) {
  return section.empty() ? std::string(key) : section + "." + std::string(key);
}

// With 17 significant digits two different doubles never print alike, so a message on a pair
// cannot show two equal numbers that differ. Trailing zeros go, 400.0 giving 400, but 0.1 prints
// as 0.10000000000000001.
std::string shortest(double value) {
  std::ostringstream text;
  text.precision(17);
  text << value;
  return text.str();
}

// Keys outside the known set are faults: a misspelt key would otherwise be
// silently left at its default.
void checkKeys(const toml::table& table, const std::string& section,
               std::initializer_list<const char*> known, Faults& faults) {
  // The table is walked in its sorted key order, so several unknown keys are told alphabetically,
  // not as they stand in the file.
  for (const auto& [key, node] : table) {
    bool found = false;
    for (const char* name : known) found = found || key.str() == name;
    if (!found) {
      faults.add(key.source(), keyPath(section, key.str()),
                 "unknown key (known here: " + joined(known) + ")");
    }
  }
}

// Integers count as numbers, so 7000 and 7000.0 read alike. An empty result means that the fault
// has already been added, and callers must not add another.
std::optional<double> numberOf(const toml::node& node, const std::string& key, Faults& faults) {
  if (const auto* value = node.as_floating_point()) return value->get();
  if (const auto* value = node.as_integer()) return static_cast<double>(value->get());
  faults.add(node.source(), key, "expected a number");
  return std::nullopt;
}

// A required or defaulted number of a section, checked by valid (which
// returns what is wrong, or nothing).
double readNumber(const toml::table& table, const std::string& section, const char* key,
                  std::optional<double> fallback, const std::function<std::string(double)>& valid,
                  Faults& faults) {
  // An empty fallback makes the key required. After a fault the return value is only a placeholder
  // or the refused number, and it does not get out, because definitionOf throws before returning.
  const std::string path = keyPath(section, key);
  const toml::node* node = table.get(key);
  if (node == nullptr) {
    if (!fallback) faults.add(table.source(), path, "missing");
    return fallback.value_or(0.0);
  }
  const std::optional<double> value = numberOf(*node, path, faults);
  if (!value) return 0.0;
  // TOML has nan and inf, and both reach valid, so each check must be written to refuse the ones
  // it does not want.
  const std::string fault = valid(*value);
  if (!fault.empty()) faults.add(node->source(), path, fault);
  return *value;
}

std::string finite(double value) { return std::isfinite(value) ? "" : "must be finite"; }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
  // Years are counted from 1 March, so January and February belong to the year before and a leap
  // day comes last. For 2000-01-01 the year becomes 1999, the era 4, the year of the era 399 and
  // the day of the year 306; the day of the era is then 146037, and the result 584388 + 146037 -
  // 719468 = 10957.
  year -= month <= 2;
  // Division truncates towards zero, so negative years are shifted first to round down: year -1
  // gives -400 / 400 = -1, which keeps yearOfEra in 0 to 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // Months run from March = 0 to February = 11, and (153 m + 2) / 5 is the number of days before
  // month m: 31 for April, 61 for May.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 400 * 365 + 97 = 146097 days. The constant taken off makes 1970-01-01
  // day 0.
  return era * 146097 + dayOfEra - 719468;
}

// MJD2000 of a calendar date, its time of day (UTC where an offset is
// given) included; days of 86400 s, as everywhere in the model.
double mjd2000Of(const toml::date& date, const toml::time& time, int offsetMinutes) {
  // Whole days since 2000-01-01: 2030-01-01 gives 10958, for 30 years with 8 leap days.
  const double days = static_cast<double>(daysFromCivil(date.year, date.month, date.day) -
                                          daysFromCivil(2000, 1, 1));
  // The offset is taken off to reach UTC: 02:00 at +01:00 is 7200 - 3600 = 3600 s. The sum may be
  // negative or exceed a day, and the division then carries it into the neighbouring day.
  const double seconds = time.hour * 3600.0 + (time.minute - offsetMinutes) * 60.0 + time.second +
                         time.nanosecond * 1e-9;
  return days + seconds / secondsPerDay;
}

// Adds no fault for other nodes, since epochOf tries this on two nodes before it gives up. A date
// alone means midnight, and a date-time without an offset is taken as it stands.
std::optional<double> epochOfDateNode(const toml::node& node) {
  if (const auto* date = node.as_date()) return mjd2000Of(date->get(), toml::time{}, 0);
  if (const auto* stamp = node.as_date_time()) {
    const toml::date_time& value = stamp->get();
    return mjd2000Of(value.date, value.time, value.offset ? value.offset->minutes : 0);
  }
  return std::nullopt;
}

// A departure bound: MJD2000 days, or a calendar date, as a TOML date or a
// string that TOML reads as one ("2030-01-01", "2030-01-01T12:00:00").
std::optional<double> epochOf(const toml::node& node, const std::string& key, Faults& faults) {
  // Numbers go first, as plain MJD2000 days; whether they are finite is left to pairOf.
  if (node.is_number()) return numberOf(node, key, faults);
  if (const std::optional<double> epoch = epochOfDateNode(node)) return epoch;
  if (const auto* text = node.as_string()) {
    try {
      // The string's content is parsed again as the value of a key: "2030-01-01" becomes d =
      // 2030-01-01, a date node. "soon" makes the reader throw, and "7000" gives an integer; both
      // end at the fault below, which names the original node.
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

// What a bound pair may hold beyond being finite and increasing: the range
// outside which the objective is not defined, or "" for any.
using Limit = std::function<std::string(double lower, double upper)>;

// For entries with no range of their own; pairOf has checked by then that both ends are finite and
// increasing.
std::string anyFinite(double, double) { return ""; }

// The default, 0 to 0, is the placeholder after a fault. No accepted pair can equal it, as the
// lower bound must be below the upper.
struct Interval {
  double lower = 0.0;
  double upper = 0.0;
};

// Checks the shape, then both ends, then the pair as a whole, and returns nothing once a fault is
// told. A value comes back only for finite bounds with lower < upper that also pass limit.
std::optional<Interval> pairOf(const toml::node& node, const std::string& key, bool dates,
                               const Limit& limit, Faults& faults) {
  const toml::array* array = node.as_array();
  // A list of two pairs also has size 2, so the first element is looked at: [[0.0, 4.0], [1, 2]]
  // is refused here.
  if (array == nullptr || array->size() != 2 || array->get(0)->is_array()) {
    faults.add(node.source(), key, "expected a pair [lower, upper]");
    return std::nullopt;
  }
  // Both ends are read before either is judged, so two bad ends are told in one go.
  std::optional<double> ends[2];
  for (int k = 0; k < 2; ++k) {
    const toml::node& end = *array->get(k);
    ends[k] = dates ? epochOf(end, key, faults) : numberOf(end, key, faults);
  }
  if (!ends[0] || !ends[1]) return std::nullopt;
  const Interval pair{*ends[0], *ends[1]};
  std::string fault;
  // Tested before the order, because NaN fails every comparison and would get the message on the
  // order instead.
  if (!std::isfinite(pair.lower) || !std::isfinite(pair.upper)) {
    fault = "both bounds must be finite";
  } else if (!(pair.lower < pair.upper)) {
    fault = "the lower bound " + shortest(pair.lower) + " must be below the upper bound " +
            shortest(pair.upper);
  } else {
    // The limit sees only finite, increasing bounds, so a test of the lower one is enough to keep
    // both above a value.
    fault = limit(pair.lower, pair.upper);
  }
  if (!fault.empty()) {
    faults.add(node.source(), key, fault);
    return std::nullopt;
  }
  return pair;
}

// Judges by the first element alone: [100.0, 400.0] is one pair, [[1, 2], [3, 4]] a list of them.
// An empty array counts as a pair, so that pairOf tells what was expected.
bool isPair(const toml::node& node) {
  const toml::array* array = node.as_array();
  return array != nullptr && !(array->size() > 0 && array->get(0)->is_array());
}

// The bounds of one group of entries (the legs, the flybys): one pair for
// all of them, or one pair each. A group of no entries takes no key.
class BoundsReader {
 public:
  // The table and the faults are held by reference and must outlive the reader.
  BoundsReader(const toml::table& bounds, Faults& faults) : bounds_(&bounds), faults_(faults) {}

  // count entries; what names them in a message on the count ("" for a key
  // of one entry, which takes one pair), absent says why the key is wrong
  // where there are none.
  void group(const char* key, std::size_t count, const char* what, const char* absent,
             std::optional<Interval> fallback, const Limit& limit, bool dates = false) {
    // Appends exactly count entries whatever goes wrong, so a fault in one group does not shift
    // the entries of the next. The order of the calls is the order of the box.
    const std::string path = keyPath("bounds", key);
    const toml::node* node = bounds_->get(key);
    if (count == 0) {
      // The group does not exist for this problem, so a key given for it is refused and not
      // silently dropped.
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
    // One pair is repeated for the whole group: leg_days = [100, 400] with two legs appends 100
    // twice to lower and 400 twice to upper. An empty what sends a list of pairs here too, for
    // pairOf to refuse.
    if (isPair(*node) || *what == '\0') {
      append(pairOf(*node, path, dates, limit, faults_).value_or(Interval{}), count);
      return;
    }
    const toml::array& pairs = *node->as_array();
    // Three pairs for two legs cannot be matched to the legs, so none of them is read and
    // placeholders fill the group.
    if (pairs.size() != count) {
      faults_.add(node->source(), path,
                  std::to_string(pairs.size()) + " pairs for " + std::to_string(count) + " " +
                      what + ": give one pair for each or one pair for all");
      append({}, count);
      return;
    }
    // The pairs go to the entries in file order. Each is checked by itself, so several bad ones
    // are told in one go, each at its own line.
    for (const toml::node& pair : pairs) {
      append(pairOf(pair, path, dates, limit, faults_).value_or(Interval{}), 1);
    }
  }

  Box box() const { return box_; }

 private:
  // The two vectors grow together, so that lower[i] and upper[i] belong to the same entry.
  void append(Interval pair, std::size_t count) {
    box_.lower.insert(box_.lower.end(), count, pair.lower);
    box_.upper.insert(box_.upper.end(), count, pair.upper);
  }

  const toml::table* bounds_;
  Faults& faults_;
  Box box_;
};

struct ObjectiveName {
  const char* name;
  ObjectiveKind kind;
};

// Names are matched exactly, case included. The fault for an unknown objective spells the list out
// again in definitionOf, so a new entry must be added there too.
constexpr ObjectiveName objectiveNames[] = {
    {"rendezvous", Rendezvous},
    {"rendezvous+launch", RendezvousWithLaunch},
    {"orbit-insertion", OrbitInsertion},
    {"orbit-insertion+launch", OrbitInsertionWithLaunch},
    {"time-to-distance", TimeToReachDistance},
};

bool isOrbitInsertion(ObjectiveKind kind) {
  return kind == OrbitInsertion || kind == OrbitInsertionWithLaunch;
}

// The match is exact, so "mars" is no planet. The search starts at the first planet and leaves the
// Sun out of sequences.
std::optional<BodyCode> planetCode(const std::string& name) {
  for (BodyCode code = firstPlanet; code <= lastPlanet; ++code) {
    if (name == varnoke::bodyName(code)) return code;
  }
  return std::nullopt;
}

// Compares up to the end of the shorter text, and the last line then asks that both have ended:
// "mars" equals "Mars", "mar" does not.
bool equalIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    // tolower is defined only for unsigned char values and EOF, so the bytes of non-ASCII names
    // need the cast.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == a.size() && b[i] == '\0';
}

// A section that the problem needs exactly when `needed` holds; why names
// what needs it.
const toml::table* section(const toml::table& root, const char* key, bool needed,
                           const std::string& why, Faults& faults) {
  // Returns the table only when it is both needed and a table. A null result means there is
  // nothing to read, and a fault has been added where that is wrong.
  const toml::node* node = root.get(key);
  const std::string title = std::string("[") + key + "]";
  if (node == nullptr) {
    if (needed) faults.add(title, "missing; " + why + " needs it");
    return nullptr;
  }
  const toml::table* table = node->as_table();
  if (table == nullptr) {
    faults.add(node->source(), key, "expected a section " + title);
  } else if (!needed) {
    // A section without a reader is refused, so that its values are not thought to count. The null
    // return keeps its content from being read.
    faults.add(node->source(), title, "not used: only " + why + " reads it");
    return nullptr;
  }
  return table;
}

// The default name of a problem: "dir/a.b.toml" gives "a.b". A dot at the front is kept, so
// ".toml" stays whole.
std::string stemOf(const std::string& origin) {
  if (origin.empty()) return "problem";
  const std::size_t slash = origin.find_last_of('/');
  std::string stem = slash == std::string::npos ? origin : origin.substr(slash + 1);
  const std::size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot > 0) stem.erase(dot);
  return stem;
}

// NaN is how the tables mark a body without a radius, so it must be tested with isnan; a
// comparison would not find it.
std::string radiusFault(BodyCode code, const std::string& name) {
  if (std::isnan(flybyBodyRadius(code))) {
    return "a flyby of " + name +
           ": the body tables give no radius for it (flybys can be of Mercury to Saturn)";
  }
  return "";
}

// Whether the TOML reader (toml++ 3.3) can take the code point safely. Its
// test for non-ASCII white space, which it runs on characters wherever
// white space may stand (between tokens, after a number, after a
// line-ending backslash in a string), reaches an unreachable branch for
// these code points, undefined behaviour; they are refused wherever they
// appear, before the reader sees them. In a string, an escape (\u00E9)
// stands for any of them.
bool readsSafely(char32_t c) {
  // U+3000 lies inside the second range below, so it has to be let through before the ranges are
  // tested.
  if (c == 0xA0 || c == 0x3000 || c == 0xFEFF) return true;
  // U+00E9 falls in the first range and U+FEFB in the last; U+2192 and U+6728 are in none of them.
  return !((c >= 0xA1 && c <= 0x499) || (c >= 0x2C7E && c <= 0x3057) ||
           (c >= 0xFC26 && c <= 0xFEFE));
}

// The line and code point of the first character that the reader cannot
// take safely (readsSafely), or line 0. Malformed UTF-8 is left to the
// reader, which refuses it.
int unsafeCharacterLine(std::string_view text, char32_t& found) {
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Lines are counted from 1 by their line feeds, as the reader counts them, so the number fits
    // the other messages.
    if (c == '\n') ++line;
    if (c < 0x80) continue;
    // The lead byte gives the number of bytes that follow. A stray continuation byte gets 0 and is
    // treated as malformed below.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 for one, two or three bytes to follow.
    // For C3 A9 this is 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    char32_t point = c & (0x3F >> extra);
    // The second test keeps the loop from reading past the end when the text stops inside a
    // character.
    bool whole = extra > 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; whole && k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    // Only the lead byte is passed over, so a good character right after a broken one is still
    // examined.
    if (!whole) continue;
    i += static_cast<std::size_t>(extra);
    if (!readsSafely(point)) {
      found = point;
      return line;
    }
  }
  return 0;
}

// Reads in order of need: the name, the objective, the custom body, the sequence, the objective's
// section, the bounds. kindKnown and sequenceKnown keep steps that depend on a faulty part from
// adding misleading faults.
ProblemDefinition definitionOf(const toml::table& root, const std::string& origin, Faults& faults) {
  ProblemDefinition definition;
  TrajectoryProblem& problem = definition.problem;
  checkKeys(root, "",
            {"name", "objective", "sequence", "orbit_insertion", "time_to_distance", "custom_body",
             "bounds"},
            faults);

  definition.name = stemOf(origin);
  if (const toml::node* node = root.get("name")) {
    if (const auto* text = node->as_string()) {
      definition.name = text->get();
    } else {
      faults.add(node->source(), "name", "expected a string");
    }
  }

  bool kindKnown = false;
  if (const toml::node* node = root.get("objective")) {
    const auto* text = node->as_string();
    for (const ObjectiveName& entry : objectiveNames) {
      if (text != nullptr && text->get() == entry.name) {
        problem.objectiveKind = entry.kind;
        kindKnown = true;
      }
    }
    if (!kindKnown) {
      faults.add(node->source(), "objective",
                 "expected one of rendezvous, rendezvous+launch, orbit-insertion, "
                 "orbit-insertion+launch, time-to-distance");
    }
  } else {
    faults.add("objective", "missing");
  }
  // Still the default kind after a faulty objective, so the steps that ask for a section or for
  // bounds test kindKnown first.
  const ObjectiveKind kind = problem.objectiveKind;

  // The custom body first: the sequence may name it.
  const toml::node* customNode = root.get("custom_body");
  // Null both when the key is absent and when it is no table; the second is told after the
  // sequence has been read.
  const toml::table* custom = customNode == nullptr ? nullptr : customNode->as_table();
  if (custom != nullptr) {
    checkKeys(
        *custom, "custom_body",
        {"name", "semi_major_axis_au", "eccentricity", "inclination_deg", "ascending_node_deg",
         "argument_of_pericentre_deg", "mean_anomaly_deg", "epoch_mjd", "mu_km3_s2"},
        faults);
    const toml::node* name = custom->get("name");
    if (name == nullptr) {
      faults.add(custom->source(), "custom_body.name", "missing");
    } else if (const auto* text = name->as_string(); text == nullptr || text->get().empty()) {
      faults.add(name->source(), "custom_body.name", "expected a name");
    } else {
      definition.customBodyName = text->get();
      // The Sun is included and case is ignored. The sequence looks a name up among the planets
      // first, so a custom body called "Mars" could not be reached from it.
      for (BodyCode code = sun; code <= lastPlanet; ++code) {
        if (equalIgnoringCase(definition.customBodyName, varnoke::bodyName(code))) {
          faults.add(name->source(), "custom_body.name",
                     "\"" + definition.customBodyName + "\" is the name of a body of the tables");
        }
      }
    }
  }

  bool sequenceKnown = false;
  bool namesCustomBody = false;
  // Runs parallel to problem.sequence once every name is known, so a later fault about body b can
  // point to the line of entries[b].
  std::vector<const toml::node*> entries;
  const toml::node* sequenceNode = root.get("sequence");
  if (sequenceNode == nullptr) {
    faults.add("sequence", "missing");
  } else if (const toml::array* names = sequenceNode->as_array()) {
    sequenceKnown = true;
    for (const toml::node& entry : *names) {
      entries.push_back(&entry);
      const auto* text = entry.as_string();
      // An entry that is no string becomes empty text. The test for an empty name below keeps it
      // from matching customBodyName while that is empty too.
      const std::string name = text == nullptr ? "" : text->get();
      if (const std::optional<BodyCode> code = planetCode(name)) {
        problem.sequence.push_back(*code);
      } else if (!name.empty() && name == definition.customBodyName) {
        problem.sequence.push_back(firstCustomBody);
        namesCustomBody = true;
      } else {
        sequenceKnown = false;
        faults.add(entry.source(), "sequence",
                   text == nullptr ? "expected body names"
                                   : "unknown body \"" + cut(name) +
                                         "\": Mercury ... Pluto, or the name of [custom_body]" +
                                         (customNode == nullptr ? ", which is not defined" : ""));
      }
    }
    // Counted only when all names were known; otherwise a misspelt name would also be told as a
    // missing body.
    if (sequenceKnown && problem.sequence.size() < 2) {
      sequenceKnown = false;
      faults.add(sequenceNode->source(), "sequence",
                 "needs at least two bodies, a departure and an arrival");
    }
  } else {
    faults.add(sequenceNode->source(), "sequence", "expected an array of body names");
  }

  if (sequenceKnown) {
    // Called for its faults alone: it tells a custom body that is not used or is no section.
    section(root, "custom_body", namesCustomBody, "a sequence that names it", faults);
  } else if (customNode != nullptr && custom == nullptr) {
    faults.add(customNode->source(), "custom_body", "expected a section [custom_body]");
  }
  // With a faulty sequence nobody can tell whether the body is used, so its values are checked
  // then as well.
  if (custom != nullptr && (namesCustomBody || !sequenceKnown)) {
    const std::string s = "custom_body";
    problem.customElements[0] = readNumber(
        *custom, s, "semi_major_axis_au", std::nullopt,
        [](double a) { return std::isfinite(a) && a > 0.0 ? "" : "must be finite and > 0"; },
        faults);
    problem.customElements[1] = readNumber(
        *custom, s, "eccentricity", std::nullopt,
        [](double e) { return e >= 0.0 && e < 1.0 ? "" : "must lie in [0, 1): an ellipse"; },
        faults);
    const char* angles[] = {"inclination_deg", "ascending_node_deg", "argument_of_pericentre_deg",
                            "mean_anomaly_deg"};
    // The angles fill elements 2 to 5 after the axis and the eccentricity, in this order and still
    // in degrees.
    for (int k = 0; k < 4; ++k) {
      problem.customElements[2 + k] =
          readNumber(*custom, s, angles[k], std::nullopt, finite, faults);
    }
    problem.customEpoch = readNumber(*custom, s, "epoch_mjd", std::nullopt, finite, faults);
    // sequenceKnown must be tested before back(), which needs a sequence that is not empty.
    const bool insertion = kindKnown && isOrbitInsertion(kind) && sequenceKnown &&
                           problem.sequence.back() >= firstCustomBody;
    problem.customMu = readNumber(
        *custom, s, "mu_km3_s2", 0.0,
        [insertion](double mu) {
          if (!std::isfinite(mu) || mu < 0.0) return "must be finite and >= 0";
          return insertion && mu == 0.0 ? "must be > 0 for an orbit insertion at the body" : "";
        },
        faults);
  }

  const std::size_t n = problem.sequence.size();
  if (sequenceKnown) {
    // Every body flown by needs a radius: the intermediate ones, and the
    // last for time-to-distance, which flies by it at the end.
    const std::size_t flybys = kind == TimeToReachDistance ? n : n - 1;
    // The loop stops before flybys: for Earth, Venus, Mars it checks Venus, and under
    // time-to-distance Mars too.
    for (std::size_t b = 1; b < flybys; ++b) {
      const BodyCode code = problem.sequence[b];
      const std::string fault = radiusFault(code, bodyName(definition, code));
      if (!fault.empty()) faults.add(entries[b]->source(), "sequence", fault);
    }
    const BodyCode last = problem.sequence.back();
    // Only bodies of the tables are looked up here, with NaN marking one without a value; a custom
    // body brings its own from the file.
    if (kindKnown && isOrbitInsertion(kind) && last < firstCustomBody &&
        std::isnan(tabulatedGravitationalParameter(last))) {
      faults.add(entries.back()->source(), "sequence",
                 "an orbit insertion at " + bodyName(definition, last) +
                     ": the body tables give no gravitational parameter for it");
    }
  }

  // Without a known objective neither section can be called missing or unused, so both are left
  // alone.
  if (kindKnown) {
    if (const toml::table* insertion = section(root, "orbit_insertion", isOrbitInsertion(kind),
                                               "an orbit-insertion objective", faults)) {
      checkKeys(*insertion, "orbit_insertion", {"pericentre_radius_km", "eccentricity"}, faults);
      problem.targetPericentreRadius = readNumber(
          *insertion, "orbit_insertion", "pericentre_radius_km", std::nullopt,
          [](double r) { return std::isfinite(r) && r > 0.0 ? "" : "must be finite and > 0"; },
          faults);
      problem.targetEccentricity = readNumber(
          *insertion, "orbit_insertion", "eccentricity", std::nullopt,
          [](double e) { return e >= 0.0 && e < 1.0 ? "" : "must lie in [0, 1): a bound orbit"; },
          faults);
    }
    if (const toml::table* distance = section(root, "time_to_distance", kind == TimeToReachDistance,
                                              "the time-to-distance objective", faults)) {
      const std::string s = "time_to_distance";
      checkKeys(*distance, s,
                {"distance_au", "total_delta_v_threshold_km_s", "onboard_delta_v_threshold_km_s"},
                faults);
      problem.targetDistance = readNumber(
          *distance, s, "distance_au", std::nullopt,
          [](double d) { return std::isfinite(d) && d > 0.0 ? "" : "must be finite and > 0"; },
          faults);
      // Infinity passes, while NaN fails the comparison and is refused.
      const auto threshold = [](double t) { return t >= 0.0 ? "" : "must be >= 0 (inf for none)"; };
      const double none = std::numeric_limits<double>::infinity();
      problem.totalDeltaVThreshold =
          readNumber(*distance, s, "total_delta_v_threshold_km_s", none, threshold, faults);
      problem.onboardDeltaVThreshold =
          readNumber(*distance, s, "onboard_delta_v_threshold_km_s", none, threshold, faults);
    }
  }

  const toml::node* boundsNode = root.get("bounds");
  const toml::table* bounds = boundsNode == nullptr ? nullptr : boundsNode->as_table();
  if (boundsNode == nullptr) {
    faults.add("[bounds]", "missing; the search box needs it");
  } else if (bounds == nullptr) {
    faults.add(boundsNode->source(), "bounds", "expected a section [bounds]");
  }
  if (bounds != nullptr) {
    checkKeys(*bounds, "bounds",
              {"departure_mjd2000", "launch_speed_km_s", "launch_u", "launch_v", "leg_days",
               "manoeuvre_fraction", "flyby_radius", "flyby_plane_angle_rad", "final_flyby_radius",
               "final_flyby_plane_angle_rad"},
              faults);
  }
  // The sizes of the groups depend on the sequence and the objective, so without both only the
  // keys of the section are checked.
  if (bounds != nullptr && sequenceKnown && kindKnown) {
    const Interval halfTurns{-pi, pi};
    const Interval unit{0.0, 1.0};
    // Testing the lower bound is enough, since pairOf calls the limit only when the upper one lies
    // above it.
    const auto atLeastZero = [](double lower, double) {
      return lower >= 0.0 ? "" : "must be >= 0";
    };
    const auto positive = [](double lower, double) { return lower > 0.0 ? "" : "must be > 0"; };
    // A known sequence has at least two bodies, so neither unsigned subtraction can wrap; two
    // bodies give one leg and no flybys.
    const std::size_t legs = n - 1;
    const std::size_t flybys = n - 2;
    const std::size_t finals = kind == TimeToReachDistance ? 1 : 0;
    BoundsReader reader(*bounds, faults);
    // Stands where a reason for absence would go in groups that have at least one entry, so it is
    // never shown.
    const char* once = "";
    const char* noFlybys = "a sequence of two bodies has no flybys between departure and arrival";
    const char* noFinal = "only the time-to-distance objective has a final flyby";
    // These calls must keep the order of the decision vector. A rendezvous over Earth, Venus, Mars
    // gets 4 launch entries, 2 legs, 2 fractions, 1 radius and 1 angle, 10 in all;
    // time-to-distance adds 2.
    reader.group("departure_mjd2000", 1, "", once, std::nullopt, anyFinite, true);
    reader.group("launch_speed_km_s", 1, "", once, std::nullopt, atLeastZero);
    reader.group("launch_u", 1, "", once, unit, anyFinite);
    reader.group("launch_v", 1, "", once, unit, [](double lower, double upper) {
      return lower >= 0.0 && upper <= 1.0 ? "" : "must lie in [0, 1]";
    });
    reader.group("leg_days", legs, "legs", once, std::nullopt, positive);
    reader.group(
        "manoeuvre_fraction", legs, "legs", once, std::nullopt, [](double lower, double upper) {
          return lower >= 0.0 && upper < 1.0 ? ""
                                             : "must lie in [0, 1): the transfer arc needs time";
        });
    reader.group("flyby_radius", flybys, "flybys", noFlybys, std::nullopt, positive);
    reader.group("flyby_plane_angle_rad", flybys, "flybys", noFlybys, halfTurns, anyFinite);
    reader.group("final_flyby_radius", finals, "final flybys", noFinal, std::nullopt, positive);
    reader.group("final_flyby_plane_angle_rad", finals, "final flybys", noFinal, halfTurns,
                 anyFinite);
    definition.box = reader.box();
  }

  // The one place where gathered faults are thrown. Past it the definition holds no placeholder
  // left by a fault.
  if (faults.any()) faults.raise();
  return definition;
}

}  // namespace

ProblemDefinition parseProblem(std::string_view text, const std::string& origin,
                               LineNumbers lines) {
  Faults faults(origin.empty() ? "problem" : origin, lines);
  char32_t point = 0;
  // Has to come before toml::parse, which must not see these characters. Only the first one is
  // told, as nothing else is read after it.
  if (const int line = unsafeCharacterLine(text, point)) {
    toml::source_region where;
    where.begin.line = static_cast<toml::source_index>(line);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point));
    faults.add(where, "",
               std::string("the character ") + code +
                   " cannot be read safely by the TOML reader; in a string write it as \\u" +
                   (code + 2) + ", elsewhere leave it out");
    faults.raise();
  }
  // Lives to the end of the call, because definitionOf works with pointers into its nodes.
  toml::table root;
  try {
    root = toml::parse(text, origin);
  } catch (const toml::parse_error& error) {
    // The reader stops at its first error, so a syntax fault is told alone. Its description
    // carries no position; Faults adds the line.
    faults.add(error.source(), "", std::string(error.description()));
    faults.raise();
  }
  return definitionOf(root, origin, faults);
}

ProblemDefinition loadProblem(const std::string& path) {
  // Binary mode keeps the bytes as they are, line ends included.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::string text;
  // Taken right after fopen, before another call can change it; it counts only when the file did
  // not open.
  int error = errno;
  if (file != nullptr) {
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    // fread returns 0 both at the end and on an error, and ferror tells them apart. errno is read
    // before fclose can overwrite it.
    error = std::ferror(file) ? errno : 0;
    std::fclose(file);
  }
  if (file == nullptr || error != 0) {
    throw ProblemFileError(path + ": cannot read the problem file: " + std::strerror(error));
  }
  // The path becomes the origin, so it heads each message and gives the problem its default name.
  return parseProblem(text, path);
}

// A 64-bit FNV-1a hash of the objective, the sequence, the parameters and the box. The problem's
// name and the custom body's name are left out, so renaming keeps the fingerprint. Adding,
// dropping or reordering fields changes it for unchanged problems.
std::string problemFingerprint(const ProblemDefinition& definition) {
  std::uint64_t hash = 14695981039346656037u;
  const auto add = [&hash](std::uint64_t word) {
    // Takes the low byte first by shifting, so the result does not depend on the machine's byte
    // order.
    for (int byte = 0; byte < 8; ++byte) {
      hash = (hash ^ ((word >> (8 * byte)) & 0xff)) * 1099511628211u;
    }
  };
  const auto addDouble = [&add](double value) {
    std::uint64_t bits;
    // Hashes the exact bits, so the smallest change of a value counts, and 0.0 differs from -0.0.
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
  };
  const TrajectoryProblem& p = definition.problem;
  add(static_cast<std::uint64_t>(p.objectiveKind));
  // The length goes first, so that a body code cannot be taken for the value that follows the
  // sequence.
  add(p.sequence.size());
  for (BodyCode code : p.sequence) add(static_cast<std::uint64_t>(code));
  for (double value : {p.targetEccentricity, p.targetPericentreRadius, p.customEpoch, p.customMu,
                       p.targetDistance, p.totalDeltaVThreshold, p.onboardDeltaVThreshold}) {
    addDouble(value);
  }
  for (double element : p.customElements) addDouble(element);
  for (double bound : definition.box.lower) addDouble(bound);
  for (double bound : definition.box.upper) addDouble(bound);
  // Sixteen hex digits and the terminator; leading zeros are kept, so the length is fixed.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Gives a custom code the name from the file, when there is one, so that messages use the user's
// own word; other codes get the name in the tables.
std::string bodyName(const ProblemDefinition& definition, BodyCode code) {
  if (code >= firstCustomBody && !definition.customBodyName.empty()) {
    return definition.customBodyName;
  }
  return varnoke::bodyName(code);
}

}  // namespace varnoke
