/*
 * Turns a parsed problem file into a ProblemDefinition, collecting faults in one shared object so
 * that several mistakes can be told together. The order of the steps matters: the custom body's
 * name is read before the sequence that may use it, and the sequence and objective before the
 * sections and bounds whose need and size follow from them. The flags sequenceKnown and kindKnown
 * hold back checks that would otherwise build on a bad value. The ephemeris is attached only when
 * no fault was found, and unit warnings come last, after the faults have been raised.
 */
#include "varnoke/problems/detail/validation.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "varnoke/astro/bodies.h"
#include "varnoke/astro/constants.h"
#include "varnoke/problems/detail/bounds.h"
#include "varnoke/problems/detail/ephemeris_choice.h"
#include "varnoke/problems/detail/unit_warnings.h"

namespace varnoke {
namespace detail {

namespace {

constexpr BodyCode firstPlanet = 1;
constexpr BodyCode lastPlanet = 9;

bool isOrbitInsertion(ObjectiveKind kind) {
  return kind == ObjectiveKind::orbitInsertion || kind == ObjectiveKind::orbitInsertionPlusLaunch;
}

// The match is exact, case included, so "mars" in a sequence is an unknown body; nullopt lets the
// caller try the custom body next.
std::optional<BodyCode> planetCode(const std::string& name) {
  for (BodyCode code = firstPlanet; code <= lastPlanet; ++code) {
    if (name == varnoke::bodyName(code)) return code;
  }
  return std::nullopt;
}

bool equalIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    // std::tolower is undefined for negative values other than EOF, which the bytes of a UTF-8
    // name become where char is signed; hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  // Both must end together: "Mars" against "Marsh" leaves the loop at i = 4 with 'h' still to
  // come, and so differs.
  return i == a.size() && b[i] == '\0';
}

// A section that the problem needs exactly when `needed` holds; why names
// what needs it.
const toml::table* section(const toml::table& root, const char* key, bool needed,
                           const std::string& why, Faults& faults) {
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
    faults.add(node->source(), title, "not used: only " + why + " reads it");
    // Null although the table exists, so that the caller does not go on to check the keys of a
    // section that has to be removed anyway.
    return nullptr;
  }
  // Still null when the node was not a table, so a caller's single null test covers that refusal
  // too.
  return table;
}

// The limit is on bytes, not characters: a letter such as é in UTF-8 counts as two.
std::string nameLengthFault(const std::string& name) {
  return std::to_string(name.size()) + " bytes: longer than the limit of " +
         std::to_string(maxNameBytes) + " for a name";
}

std::string stemOf(const std::string& origin) {
  if (origin.empty()) return "problem";
  const std::size_t slash = origin.find_last_of('/');
  std::string stem = slash == std::string::npos ? origin : origin.substr(slash + 1);
  const std::size_t dot = stem.find_last_of('.');
  // Only the last suffix goes, so "runs/rock.v2.toml" gives "rock.v2"; dot > 0 keeps a name such
  // as ".toml" from becoming empty.
  if (dot != std::string::npos && dot > 0) stem.erase(dot);
  return stem;
}

// The order is fixed: the first six keys match the indices of customElements, and the reading loop
// below takes entries 2 to 5 as the angles. epoch_mjd is last because it goes to customEpoch
// instead.
const char* const customElementKeys[] = {
    "semi_major_axis_au",         "eccentricity",     "inclination_deg", "ascending_node_deg",
    "argument_of_pericentre_deg", "mean_anomaly_deg", "epoch_mjd"};

std::string radiusFault(BodyCode code, const std::string& name) {
  // NaN stands for a radius that the tables lack, and it equals nothing, itself included, so only
  // isnan finds it. An empty result means no fault.
  if (std::isnan(flybyBodyRadius(code))) {
    return "a flyby of " + name +
           ": the body tables give no radius for it (flybys can be of Mercury to Saturn)";
  }
  return "";
}

}  // namespace

ProblemDefinition definitionOf(const toml::table& root, const std::string& origin, Faults& faults) {
  ProblemDefinition definition;
  TrajectoryProblem& problem = definition.problem;
  checkKeys(root, "",
            {"name", "objective", "sequence", "orbit_insertion", "time_to_distance", "custom_body",
             "ephemeris", "bounds"},
            faults);
  const EphemerisChoice ephemeris = readEphemerisChoice(root, faults);

  // The file's stem is the fallback; a valid name key replaces it below.
  definition.name = stemOf(origin);
  if (const toml::node* node = root.get("name")) {
    if (const auto* text = node->as_string();
        text != nullptr && text->get().size() > maxNameBytes) {
      faults.add(node->source(), "name", nameLengthFault(text->get()));
    } else if (text != nullptr) {
      definition.name = text->get();
    } else {
      faults.add(node->source(), "name", "expected a string");
    }
  }

  bool kindKnown = false;
  if (const toml::node* node = root.get("objective")) {
    const auto* text = node->as_string();
    // The null test comes first, so text is not dereferenced for an objective that is not a
    // string.
    kindKnown = text != nullptr && parseObjectiveKind(text->get(), problem.objectiveKind);
    if (!kindKnown) {
      faults.add(node->source(), "objective",
                 "expected one of rendezvous, rendezvous+launch, orbit-insertion, "
                 "orbit-insertion+launch, time-to-distance");
    }
  } else {
    faults.add("objective", "missing");
  }
  // Means something only while kindKnown holds; the insertion and bounds checks below therefore
  // test that flag as well.
  const ObjectiveKind kind = problem.objectiveKind;

  // The custom body first: the sequence may name it.
  const toml::node* customNode = root.get("custom_body");
  const toml::table* custom = customNode == nullptr ? nullptr : customNode->as_table();
  if (custom != nullptr) {
    checkKeys(*custom, "custom_body",
              {"name", "spk_id", "semi_major_axis_au", "eccentricity", "inclination_deg",
               "ascending_node_deg", "argument_of_pericentre_deg", "mean_anomaly_deg", "epoch_mjd",
               "mu_km3_s2"},
              faults);
    const toml::node* name = custom->get("name");
    if (name == nullptr) {
      // There is no node for a missing name, so the fault points at the section instead.
      faults.add(custom->source(), "custom_body.name", "missing");
    } else if (const auto* text = name->as_string(); text == nullptr || text->get().empty()) {
      faults.add(name->source(), "custom_body.name", "expected a name");
    } else if (text->get().size() > maxNameBytes) {
      faults.add(name->source(), "custom_body.name", nameLengthFault(text->get()));
    } else {
      definition.customBodyName = text->get();
      // Sequence entries are matched against the planets first, so a custom body called "Mars"
      // could never be reached. Ignoring case also refuses "mars", which would differ from the
      // planet by one letter's case; starting at sun refuses "Sun" too.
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
  // The nodes of the sequence entries, so that later faults can point at the body concerned. They
  // point into root and must not outlive it.
  std::vector<const toml::node*> entries;
  const toml::node* sequenceNode = root.get("sequence");
  if (sequenceNode == nullptr) {
    faults.add("sequence", "missing");
  } else if (const toml::array* names = sequenceNode->as_array();
             names != nullptr && names->size() > maxSequenceBodies) {
    faults.add(sequenceNode->source(), "sequence",
               std::to_string(names->size()) + " bodies: more than the limit of " +
                   std::to_string(maxSequenceBodies));
  } else if (names != nullptr) {
    sequenceKnown = true;
    for (const toml::node& entry : *names) {
      // Done for unknown names too, while problem.sequence grows only for known ones, so the two
      // share indices only while sequenceKnown holds.
      entries.push_back(&entry);
      const auto* text = entry.as_string();
      const std::string name = text == nullptr ? "" : text->get();
      if (const std::optional<BodyCode> code = planetCode(name)) {
        problem.sequence.push_back(*code);
      } else if (!name.empty() && name == definition.customBodyName) {
        problem.sequence.push_back(firstCustomBody);
        namesCustomBody = true;
      } else {
        // The loop goes on after a bad entry, so that each unknown name gets its own fault.
        sequenceKnown = false;
        faults.add(entry.source(), "sequence",
                   text == nullptr ? "expected body names"
                                   : "unknown body \"" + cut(name) +
                                         "\": Mercury ... Pluto, or the name of [custom_body]" +
                                         (customNode == nullptr ? ", which is not defined" : ""));
      }
    }
    // Later code counts on two or more bodies: n - 2 is unsigned and would wrap to a huge count
    // for one body.
    if (sequenceKnown && problem.sequence.size() < 2) {
      sequenceKnown = false;
      faults.add(sequenceNode->source(), "sequence",
                 "needs at least two bodies, a departure and an arrival");
    }
  } else {
    faults.add(sequenceNode->source(), "sequence", "expected an array of body names");
  }

  if (sequenceKnown) {
    // Called only for the faults it adds: a section that is missing, unused or not a table.
    // Without a sound sequence nobody can tell whether the section is needed, so the other branch
    // checks only its form.
    section(root, "custom_body", namesCustomBody, "a sequence that names it", faults);
  } else if (customNode != nullptr && custom == nullptr) {
    faults.add(customNode->source(), "custom_body", "expected a section [custom_body]");
  }
  std::optional<std::int32_t> customSpkId;
  const toml::node* spkId = custom == nullptr ? nullptr : custom->get("spk_id");
  // A sound sequence that does not name the body has already had the whole section refused as
  // unused, so its keys are left alone. With a faulty sequence the body may still be meant, and
  // its keys are checked.
  if (spkId != nullptr && (namesCustomBody || !sequenceKnown)) {
    customSpkId = readSpkId(*spkId, faults);
    if (ephemeris.source != "spk") {
      faults.add(spkId->source(), "custom_body.spk_id",
                 "needs its kernels: [ephemeris] source = \"spk\" with kernels = [...]");
    }
    // spk_id and orbital elements exclude each other; each element present gets its own fault.
    for (const char* key : customElementKeys) {
      if (const toml::node* element = custom->get(key)) {
        faults.add(element->source(), keyPath("custom_body", key),
                   "not used: the body comes from the kernels (spk_id), not from elements");
      }
    }
  }
  if (custom != nullptr && spkId == nullptr && (namesCustomBody || !sequenceKnown)) {
    const std::string s = "custom_body";
    // A check returns an empty text for a good value and the complaint otherwise. nullopt offers
    // no fallback value, unlike the 0.0 given for mu_km3_s2 below.
    problem.customElements[0] = readNumber(
        *custom, s, "semi_major_axis_au", std::nullopt,
        [](double a) { return std::isfinite(a) && a > 0.0 ? "" : "must be finite and > 0"; },
        faults);
    problem.customElements[1] = readNumber(
        *custom, s, "eccentricity", std::nullopt,
        [](double e) { return e >= 0.0 && e < 1.0 ? "" : "must lie in [0, 1): an ellipse"; },
        faults);
    for (int k = 2; k < 6; ++k) {  // the four angles
      problem.customElements[k] =
          readNumber(*custom, s, customElementKeys[k], std::nullopt, finite, faults);
    }
    problem.customEpoch = readNumber(*custom, s, "epoch_mjd", std::nullopt, finite, faults);
  }
  if (custom != nullptr && (namesCustomBody || !sequenceKnown)) {
    const std::string s = "custom_body";
    // sequenceKnown must be tested before back(), since a faulty sequence may have left the vector
    // empty, where back() is undefined.
    const bool insertion = kindKnown && isOrbitInsertion(kind) && sequenceKnown &&
                           problem.sequence.back() >= firstCustomBody;
    // Read for both kinds of custom body, from elements or from kernels. Zero is accepted except
    // when the flight ends in an orbit insertion at this body.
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
    const std::size_t flybys = kind == ObjectiveKind::timeToDistance ? n : n - 1;
    // Starts at 1, as the departure body is not flown by. With three bodies only b = 1 is checked,
    // or b = 1 and 2 for time-to-distance.
    for (std::size_t b = 1; b < flybys; ++b) {
      const BodyCode code = problem.sequence[b];
      const std::string fault = radiusFault(code, bodyName(definition, code));
      if (!fault.empty()) faults.add(entries[b]->source(), "sequence", fault);
    }
    const BodyCode last = problem.sequence.back();
    // Only bodies of the tables are looked up here; the custom body's own mu was checked above.
    if (kindKnown && isOrbitInsertion(kind) && last < firstCustomBody &&
        std::isnan(tabulatedGravitationalParameter(last))) {
      faults.add(entries.back()->source(), "sequence",
                 "an orbit insertion at " + bodyName(definition, last) +
                     ": the body tables give no gravitational parameter for it");
    }
  }

  // Both sections are asked for whatever the kind, so that one left over from another objective is
  // reported as unused. With an unknown kind neither can be judged.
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
    if (const toml::table* distance =
            section(root, "time_to_distance", kind == ObjectiveKind::timeToDistance,
                    "the time-to-distance objective", faults)) {
      const std::string s = "time_to_distance";
      checkKeys(*distance, s,
                {"distance_au", "total_delta_v_threshold_km_s", "onboard_delta_v_threshold_km_s"},
                faults);
      problem.targetDistance = readNumber(
          *distance, s, "distance_au", std::nullopt,
          [](double d) { return std::isfinite(d) && d > 0.0 ? "" : "must be finite and > 0"; },
          faults);
      // Infinity passes this test and NaN fails it. The default is infinity, which no velocity
      // change exceeds, so a threshold left out sets no limit.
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
  // The group sizes below come from the sequence and the objective, so with either unknown they
  // would be wrong and give misleading faults.
  if (bounds != nullptr && sequenceKnown && kindKnown) {
    const Interval halfTurns{-pi, pi};
    const Interval unit{0.0, 1.0};
    // Only the lower end is tested; where lower <= upper, that bounds the whole interval from
    // below.
    const auto atLeastZero = [](double lower, double) {
      return lower >= 0.0 ? "" : "must be >= 0";
    };
    const auto positive = [](double lower, double) { return lower > 0.0 ? "" : "must be > 0"; };
    // Six bodies give 5 legs and 4 flybys between them. For a rendezvous the groups then hold 4
    // single values, 5 + 5 for the legs and 4 + 4 for the flybys, 22 in all; time-to-distance adds
    // 2 for the final flyby.
    const std::size_t legs = n - 1;
    const std::size_t flybys = n - 2;
    const std::size_t finals = kind == ObjectiveKind::timeToDistance ? 1 : 0;
    BoundsReader reader(*bounds, faults);
    const char* once = "";
    const char* noFlybys = "a sequence of two bodies has no flybys between departure and arrival";
    const char* noFinal = "only the time-to-distance objective has a final flyby";
    reader.group("departure_mjd2000", 1, "", once, std::nullopt, anyFinite, true);
    reader.group("launch_speed_km_s", 1, "", once, std::nullopt, atLeastZero);
    reader.group("launch_u", 1, "", once, unit, anyFinite);
    // Unlike launch_u, which is checked with anyFinite alone, launch_v must stay within [0, 1].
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

  // Kernels are opened and checked against the box only for an otherwise
  // sound file: the box gives the dates each body is needed at.
  if (!faults.any()) attachEphemeris(ephemeris, customSpkId, origin, definition, faults);
  // Stands after attachEphemeris so that faults found there are raised as well.
  if (faults.any()) faults.raise();
  warnOnUnits(root, faults);
  // Taken after warnOnUnits, or its warnings would be lost from the definition.
  definition.warnings = faults.warnings();
  return definition;
}

}  // namespace detail

std::string bodyName(const ProblemDefinition& definition, BodyCode code) {
  // The empty test makes a custom code without a name fall back to the tables' function.
  if (code >= firstCustomBody && !definition.customBodyName.empty()) {
    return definition.customBodyName;
  }
  return varnoke::bodyName(code);
}

}  // namespace varnoke
