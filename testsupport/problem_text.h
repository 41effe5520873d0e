/*
 * Writes a problem and its search box as TOML text. The top-level keys come first, since a key
 * after a section header belongs to that section, then the sections that the objective kind and
 * sequence call for, and last the bounds. Box entries are found by offsets computed from the
 * number of bodies, so the box must follow the layout of the decision vector.
 */
#pragma once

// Problem files written from a problem and a box, for the tests that read
// problems back through the loader.

#include <cstdio>
#include <string>
#include <vector>

#include "varnoke/astro/bodies.h"
#include "varnoke/optimize/box.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke::testsupport {

// A double as TOML reads it back to the same bits (17 significant digits;
// inf and nan as TOML spells them).
inline std::string tomlNumber(double value) {
  // The longest result has 24 characters, such as -1.7976931348623157e+308, so it fits with its
  // terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

inline const char* objectiveKeyword(ObjectiveKind kind) {
  switch (kind) {
    case ObjectiveKind::orbitInsertion:
      return "orbit-insertion";
    case ObjectiveKind::orbitInsertionPlusLaunch:
      return "orbit-insertion+launch";
    case ObjectiveKind::rendezvous:
      return "rendezvous";
    case ObjectiveKind::rendezvousPlusLaunch:
      return "rendezvous+launch";
    default:
      return "time-to-distance";
  }
}

// The problem file of problem with box (one pair per entry); the custom
// body is "Target" and its section is written only when the sequence names
// it.
inline std::string problemText(const TrajectoryProblem& problem, const Box& box) {
  // At least two bodies are needed: n is unsigned, and n - 2 would wrap round to a huge count for
  // a single body.
  const std::size_t n = problem.sequence.size();
  const ObjectiveKind kind = problem.objectiveKind;
  std::string text = "name = \"test problem\"\n";
  text += std::string("objective = \"") + objectiveKeyword(kind) + "\"\nsequence = [";
  bool custom = false;
  for (std::size_t i = 0; i < n; ++i) {
    const BodyCode code = problem.sequence[i];
    custom = custom || code >= firstCustomBody;
    text += std::string(i == 0 ? "" : ", ") + "\"" +
            (code >= firstCustomBody ? "Target" : bodyName(code)) + "\"";
  }
  text += "]\n";
  if (kind == ObjectiveKind::orbitInsertion || kind == ObjectiveKind::orbitInsertionPlusLaunch) {
    text +=
        "[orbit_insertion]\npericentre_radius_km = " + tomlNumber(problem.targetPericentreRadius) +
        "\neccentricity = " + tomlNumber(problem.targetEccentricity) + "\n";
  }
  if (kind == ObjectiveKind::timeToDistance) {
    text += "[time_to_distance]\ndistance_au = " + tomlNumber(problem.targetDistance) +
            "\ntotal_delta_v_threshold_km_s = " + tomlNumber(problem.totalDeltaVThreshold) +
            "\nonboard_delta_v_threshold_km_s = " + tomlNumber(problem.onboardDeltaVThreshold) +
            "\n";
  }
  if (custom) {
    // The keys stand in the order of customElements, as one index k serves both.
    const char* keys[] = {
        "semi_major_axis_au",         "eccentricity",    "inclination_deg", "ascending_node_deg",
        "argument_of_pericentre_deg", "mean_anomaly_deg"};
    text += "[custom_body]\nname = \"Target\"\n";
    for (int k = 0; k < 6; ++k) {
      text += std::string(keys[k]) + " = " + tomlNumber(problem.customElements[k]) + "\n";
    }
    text += "epoch_mjd = " + tomlNumber(problem.customEpoch) +
            "\nmu_km3_s2 = " + tomlNumber(problem.customMu) + "\n";
  }
  // Writes one key from count box entries starting at first. A group is a list of pairs even with
  // one entry, as in leg_days = [[10, 3000]], while a single bound is a bare pair such as launch_u
  // = [0, 1]. A count of zero writes no key, as for the flyby bounds of two bodies.
  const auto pairs = [&](const char* key, std::size_t first, std::size_t count, bool group) {
    if (count == 0) return;
    text += std::string(key) + " = ";
    if (group) text += "[";
    for (std::size_t k = first; k < first + count; ++k) {
      text += std::string(k == first ? "" : ", ") + "[" + tomlNumber(box.lower[k]) + ", " +
              tomlNumber(box.upper[k]) + "]";
    }
    if (group) text += "]";
    text += "\n";
  };
  text += "[bounds]\n";
  pairs("departure_mjd2000", 0, 1, false);
  pairs("launch_speed_km_s", 1, 1, false);
  pairs("launch_u", 2, 1, false);
  pairs("launch_v", 3, 1, false);
  // With four bodies, legs take entries 4 to 6, fractions 7 to 9, radii 10 and 11, and plane
  // angles 12 and 13; time to distance adds 14 and 15.
  pairs("leg_days", 4, n - 1, true);
  pairs("manoeuvre_fraction", n + 3, n - 1, true);
  pairs("flyby_radius", 2 * n + 2, n - 2, true);
  pairs("flyby_plane_angle_rad", 3 * n, n - 2, true);
  if (kind == ObjectiveKind::timeToDistance) {
    pairs("final_flyby_radius", 4 * n - 2, 1, false);
    pairs("final_flyby_plane_angle_rad", 4 * n - 1, 1, false);
  }
  return text;
}

}  // namespace varnoke::testsupport
