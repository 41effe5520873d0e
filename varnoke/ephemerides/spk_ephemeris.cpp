/*
 * Turns SPK segments into heliocentric ecliptic states by adding link after link from a body
 * through its centres until the Sun or the solar-system barycentre is met, and in the second case
 * subtracting the Sun's own chain. The constructor builds one table of usable segments, sorted by
 * target and then by precedence, which evaluation and coverage checks both search and no method
 * changes later. Evaluation answers one epoch and gives NaN where a link is missing; the checks
 * walk the same chains over a whole span beforehand and throw with the reason.
 */
#include "varnoke/ephemerides/spk_ephemeris.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <utility>

#include "varnoke/astro/bodies.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/ephemerides/detail/ecliptic.h"

namespace varnoke {

namespace {

constexpr std::int32_t naifEarth = 399;
constexpr std::int32_t frameJ2000 = 1;
constexpr std::int32_t frameEclipticJ2000 = 17;
// Longer chains than this loop: the general kernels chain at most three.
constexpr int longestChain = 8;
constexpr double secondsPerDay = 86400.0;

// Seconds past J2000 TDB (Julian date 2451545.0) of an MJD2000 epoch.
double etOf(double mjd2000) { return (mjd2000 - 0.5) * secondsPerDay; }
// Inverse of etOf, for dates in messages: et 0 is MJD2000 0.5, noon on 1 January 2000, and et
// -43200 is MJD2000 0.
double mjd2000Of(double et) { return et / secondsPerDay + 0.5; }

const detail::EquatorialToEcliptic toEcliptic;

bool usable(const SpkSegment& s) {
  // addChain relies on this filter: it takes a link's frame, if not J2000, to be the ecliptic one
  // and adds the vector unturned.
  return s.isChebyshev() && (s.frame == frameJ2000 || s.frame == frameEclipticJ2000);
}

std::string naifName(std::int32_t body) { return "NAIF body " + std::to_string(body); }

}  // namespace

std::int32_t naifCodeOfPlanet(BodyCode code) { return code == earth ? naifEarth : code; }

SpkEphemeris::SpkEphemeris(std::vector<SpkFile> kernels, std::int32_t customBody)
    : kernels_(std::move(kernels)), customBody_(customBody) {
  // The winning segment first: the last kernel's last segment.
  for (std::size_t k = kernels_.size(); k-- > 0;) {
    const std::vector<SpkSegment>& segments = kernels_[k].segments();
    // The index is tested before it is decremented, so this unsigned countdown visits 0 and then
    // stops without wrapping.
    for (std::size_t i = segments.size(); i-- > 0;) {
      // Indices rather than pointers, so that the links still hold when the object is copied with
      // its kernels.
      if (usable(segments[i])) links_.push_back({segments[i].target, k, i});
    }
  }
  // Must be stable: the comparison sees only the target, and the order of pushing carries the
  // precedence. With two kernels of two segments each for one target, its (kernel, segment) pairs
  // stay (1,1), (1,0), (0,1), (0,0).
  std::stable_sort(links_.begin(), links_.end(),
                   [](const Link& a, const Link& b) { return a.target < b.target; });
}

std::int32_t SpkEphemeris::naifCode(BodyCode code) const {
  return code >= firstCustomBody ? customBody_ : naifCodeOfPlanet(code);
}

// Finds the target's run in links_ by binary search and returns the first link in it whose span
// holds et, which is the winning one because the run is in order of precedence. The result points
// into links_.
const SpkEphemeris::Link* SpkEphemeris::covering(std::int32_t target, double et) const {
  const auto first = std::lower_bound(links_.begin(), links_.end(), target,
                                      [](const Link& l, std::int32_t t) { return l.target < t; });
  for (auto link = first; link != links_.end() && link->target == target; ++link) {
    const SpkSegment& s = kernels_[link->kernel].segments()[link->segment];
    // Both ends count as inside, so an epoch where two segments meet is covered by both and
    // precedence decides. A NaN et fails the comparison and ends in nullptr.
    if (s.startEt <= et && et <= s.endEt) return &*link;
  }
  return nullptr;
}

// Adds the state of body relative to the Sun (where the chain meets it, and
// stopAtSun) or to the solar-system barycentre, in the ecliptic frame;
// reached says which. False where a link does not cover et.
bool SpkEphemeris::addChain(std::int32_t body, bool stopAtSun, double et, double position[3],
                            double velocity[3], std::int32_t& reached) const {
  std::int32_t id = body;
  for (int depth = 0; id != naifSolarSystemBarycentre && !(stopAtSun && id == naifSun); ++depth) {
    // Up to eight links are followed; a chain that still has not ended then, such as one whose
    // centres form a loop, is treated as not covered.
    const Link* link = depth < longestChain ? covering(id, et) : nullptr;
    // The links before this one are already added in, so after false the caller must discard
    // position and velocity.
    if (link == nullptr) return false;
    const SpkFile& kernel = kernels_[link->kernel];
    const SpkSegment& s = kernel.segments()[link->segment];
    double r[3], v[3];
    kernel.segmentState(link->segment, et, r, v);
    // Each link is turned before it is added, since neighbouring links may be in different frames.
    // Both frames are fixed in space, so the same rotation serves the velocity with no extra term.
    const Vector3 er = s.frame == frameJ2000 ? toEcliptic(r) : Vector3{r[0], r[1], r[2]};
    const Vector3 ev = s.frame == frameJ2000 ? toEcliptic(v) : Vector3{v[0], v[1], v[2]};
    position[0] += er.x, position[1] += er.y, position[2] += er.z;
    velocity[0] += ev.x, velocity[1] += ev.y, velocity[2] += ev.z;
    // The next link gives this centre's own state: Earth goes from 399 to 3 and then to 0, two
    // links in all.
    id = s.center;
  }
  reached = id;
  return true;
}

StateVector SpkEphemeris::naifState(std::int32_t body, double mjd2000) const {
  const double et = etOf(mjd2000);
  double r[3] = {0.0, 0.0, 0.0}, v[3] = {0.0, 0.0, 0.0};
  std::int32_t reached = naifSun;
  bool covered = addChain(body, true, et, r, v, reached);
  // The sum is relative to the barycentre here, so the Sun's state relative to it has to come off.
  // A chain that met the Sun is heliocentric already and needs no segments for the Sun.
  if (covered && reached == naifSolarSystemBarycentre) {
    double sunR[3] = {0.0, 0.0, 0.0}, sunV[3] = {0.0, 0.0, 0.0};
    // stopAtSun must be false, or the chain would end where it starts and give the Sun a zero
    // state.
    covered = addChain(naifSun, false, et, sunR, sunV, reached);
    for (int c = 0; c < 3; ++c) r[c] -= sunR[c], v[c] -= sunV[c];
  }
  if (!covered) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {{nan, nan, nan}, {nan, nan, nan}};
  }
  return {{r[0], r[1], r[2]}, {v[0], v[1], v[2]}};
}

std::string SpkEphemeris::kernelNames() const {
  std::string names;
  for (const SpkFile& kernel : kernels_) names += (names.empty() ? "" : ", ") + kernel.origin();
  return names.empty() ? "no kernel" : names;
}

// Checks that the segments of body cover [fromEt, toEt] without a gap, and
// so the chains from each of their centres; wanted names what asked for it.
// Each body is checked once (checked holds those done), so that any number
// of segments and centres costs at most one pass per body.
void SpkEphemeris::checkChain(std::int32_t body, bool stopAtSun, double fromEt, double toEt,
                              int depth, const std::string& wanted,
                              std::vector<std::int32_t>& checked) const {
  if (body == naifSolarSystemBarycentre || (stopAtSun && body == naifSun)) return;
  if (std::find(checked.begin(), checked.end(), body) != checked.end()) return;
  const std::string where = kernelNames() + ": " + wanted;
  // The same limit as in addChain. A body enters checked only after its centres are done, so a
  // loop is not caught by that list but comes round to this depth.
  if (depth == longestChain) {
    throw EphemerisError(where + ": its chain of centres loops or is longer than " +
                         std::to_string(longestChain));
  }
  const auto first = std::lower_bound(links_.begin(), links_.end(), body,
                                      [](const Link& l, std::int32_t t) { return l.target < t; });
  const auto last = std::upper_bound(links_.begin(), links_.end(), body,
                                     [](std::int32_t t, const Link& l) { return t < l.target; });
  if (first == last) {
    throw EphemerisError(where + ": no kernel has " + naifName(body) +
                         " (in a type 2 or 3 segment, frame J2000 or ecliptic J2000)");
  }
  // Moves covered forward from fromEt, each time to the furthest end among the segments that hold
  // it. For segments over days 0 to 800 and 800 to 1800 and a span of 0 to 1500, it reaches 800,
  // then 1800, and stops.
  for (double covered = fromEt;;) {
    double reach = -std::numeric_limits<double>::infinity();
    for (auto link = first; link != last; ++link) {
      const SpkSegment& s = kernels_[link->kernel].segments()[link->segment];
      if (s.startEt <= covered && covered <= s.endEt) reach = std::max(reach, s.endEt);
    }
    if (reach >= toEt) break;
    // No progress means a gap. If reach equals covered, coverage ends there ("after"); if it is
    // still minus infinity, no segment holds the instant ("at"). Written as a negation so that a
    // NaN start also throws instead of looping.
    if (!(reach > covered)) {
      throw EphemerisError(where + ": the kernels do not give " + naifName(body) +
                           (reach == covered ? " after " : " at ") +
                           calendarDate(mjd2000Of(covered)) + " (needed from " +
                           calendarDate(mjd2000Of(fromEt)) + " to " +
                           calendarDate(mjd2000Of(toEt)) + ")");
    }
    covered = reach;
  }
  for (auto link = first; link != last; ++link) {
    const SpkSegment& s = kernels_[link->kernel].segments()[link->segment];
    // A segment wholly outside the span does not take part, so its centre need not be covered.
    if (s.startEt > toEt || fromEt > s.endEt) continue;
    // The centre is checked over the whole span, not just over this segment's part of it.
    checkChain(s.center, stopAtSun, fromEt, toEt, depth + 1, wanted, checked);
    if (stopAtSun && s.center == naifSolarSystemBarycentre) {
      // Mirrors the subtraction in naifState. The Sun's chain is a new one, so its depth starts
      // again at 0.
      checkChain(naifSun, false, fromEt, toEt, 0, wanted + ", less the Sun", checked);
    }
  }
  checked.push_back(body);
}

void SpkEphemeris::checkNaifCovers(std::int32_t body, double fromMjd2000, double toMjd2000) const {
  std::vector<std::int32_t> checked;
  checkChain(body, true, etOf(fromMjd2000), etOf(toMjd2000), 0, naifName(body), checked);
}

StateVector SpkEphemeris::state(double mjd2000, BodyCode code) const {
  return naifState(naifCode(code), mjd2000);
}

void SpkEphemeris::checkCovers(BodyCode code, double fromMjd2000, double toMjd2000) const {
  const std::int32_t body = naifCode(code);
  // Gives messages both names, as in "Jupiter (NAIF body 5)".
  const std::string wanted =
      (code >= firstCustomBody ? std::string("the custom body") : std::string(bodyName(code))) +
      " (" + naifName(body) + ")";
  std::vector<std::int32_t> checked;
  checkChain(body, true, etOf(fromMjd2000), etOf(toMjd2000), 0, wanted, checked);
}

std::string SpkEphemeris::identity() const {
  std::string text = "spk";
  for (const SpkFile& kernel : kernels_) {
    char hash[40];
    // A blank and 16 hexadecimal digits, zero-padded. The hashes follow in loading order, which
    // matters because that order decides overlaps; the custom code is added because it changes
    // which body is returned.
    std::snprintf(hash, sizeof hash, " %016" PRIx64, kernel.contentHash());
    text += hash;
  }
  return text + " custom " + std::to_string(customBody_);
}

}  // namespace varnoke
