/*
 * Turns one evaluated trajectory into the points, markers and words of a picture. plotData has
 * describeTrajectory evaluate the decision vector, then samples the path and the orbits from the
 * workspace which that evaluation filled, so the description has to come first. The markers, the
 * legend and the notes are made from the description alone and need no evaluator. Whether the
 * objective is timeToDistance decides the wording at the last body and adds the event of reaching
 * the distance.
 */
#include "varnoke/report/picture.h"

#include <algorithm>
#include <cmath>

#include "varnoke/astro/constants.h"
#include "varnoke/report/detail/formatted.h"
#include "varnoke/transfer/propagate.h"

namespace varnoke {

namespace {

// Steps round one full orbit: on a circular one, half a degree each.
constexpr int samplesPerOrbit = 720;

// A velocity change for a label: km/s from 0.1 km/s, m/s below.
std::string deltaVText(double dv) {
  // 0.313 gives "0.313 km/s" and 0.000313 gives "0.313 m/s". A NaN fails the comparison and takes
  // the m/s form.
  if (dv >= 0.1) return formatted("%.3f km/s", dv);
  return formatted("%.3g m/s", dv * 1000.0);
}

// The date part of an ISO 8601 date and time.
std::string dayOf(const std::string& date) { return date.substr(0, date.find('T')); }

// The date and time, and the epoch as the model counts it.
std::string whenText(const Epoch& epoch) {
  return epoch.date + formatted(" (MJD2000 %.3f)", epoch.mjd2000);
}

}  // namespace

const char* viewCaption(View view) {
  return view == View::top ? "Top view: the ecliptic plane (x, y), heliocentric"
                           : "Side view: the plane (x, z), heliocentric";
}

const Colour inkColour{0.12, 0.12, 0.14};
const Colour pathColour{0.42, 0.12, 0.55};
const Colour manoeuvreColour{0.90, 0.35, 0.05};
const Colour sunColour{1.0, 0.80, 0.10};

Colour bodyColour(BodyCode body) {
  switch (body) {
    case 1:
      return {0.55, 0.55, 0.55};
    case 2:
      return {0.85, 0.62, 0.10};
    case 3:
      return {0.13, 0.42, 0.85};
    case 4:
      return {0.82, 0.28, 0.12};
    case 5:
      return {0.55, 0.35, 0.10};
    case 6:
      return {0.80, 0.42, 0.64};
    case 7:
      return {0.30, 0.68, 0.88};
    case 8:
      return {0.10, 0.22, 0.55};
    case 9:
      return {0.30, 0.30, 0.30};
    default:
      // Body 0 ends here too. That is the code left in the markers that belong to no body: the
      // manoeuvres and the point where the distance is reached.
      return {0.20, 0.60, 0.45};
  }
}

PlotData plotData(TrajectoryEvaluator& evaluator, DecisionVectorView x, const std::string& title,
                  const std::string& customBodyName) {
  PlotData data;
  // This call evaluates x and so fills the workspace read below; taken before it, the samples
  // would show whatever was evaluated last.
  data.description = describeTrajectory(evaluator, x, customBodyName);
  const TrajectoryWorkspace& work = evaluator.workspace();
  data.path = sampleTrajectoryPath(work, pathStepsPerPiece);
  const TrajectoryDescription::Distance& distance = data.description.distance;
  // reached says no more than that the outcome was not neverReached, so days is tested for itself:
  // a NaN or an infinity would spoil the epoch of each sample.
  if (data.description.objectiveKind == ObjectiveKind::timeToDistance && distance.reached &&
      std::isfinite(distance.days)) {
    // For timeToDistance describeTrajectory appends a flyby of the last body, so back() exists and
    // is the start of this coast.
    const EncounterState& flyby = data.description.flybys.back().encounter;
    // Both ends are included, which makes 401 points: j = 0 is the flyby itself, j = 400 the
    // target distance. A coast of 800 days is sampled every 2 days. Each point is propagated from
    // the flyby and not from the point before, so errors do not add up along the curve.
    for (int j = 0; j <= pathStepsPerPiece; ++j) {
      const double days = distance.days * j / pathStepsPerPiece;
      PathPoint point;
      point.mjd2000 = flyby.epoch.mjd2000 + days;
      point.position = propagateTwoBody(flyby.bodyPosition, flyby.spacecraftVelocityOut,
                                        days * secondsPerDay, sunMu)
                           .position;
      data.beyond.push_back(point);
    }
  }
  const std::vector<BodyCode>& sequence = evaluator.problem().sequence;
  // One orbit per distinct body, taken at its first visit: Earth, Venus, Earth gives two orbits,
  // and Earth's starts at the launch epoch.
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    bool seen = false;
    for (const PlotData::Orbit& orbit : data.orbits) seen = seen || orbit.body == sequence[i];
    if (seen) continue;
    // Flyby k belongs to body k + 1, hence flybys[i - 1]; the first and last bodies have their own
    // records. The encounter supplies the name and epoch, while the workspace at the same index i
    // supplies the state that the orbit is sampled from.
    const EncounterState& at = i == 0 ? data.description.launch.encounter
                               : i + 1 == sequence.size()
                                   ? data.description.arrival.encounter
                                   : data.description.flybys[i - 1].encounter;
    data.orbits.push_back({sequence[i], at.bodyName,
                           sampleOrbit(work.positions[i], work.velocities[i], samplesPerOrbit),
                           at.epoch.mjd2000, orbitalPeriod(work.positions[i], work.velocities[i])});
  }
  data.title = title;
  return data;
}

std::string plotObjective(const PlotData& data) {
  const TrajectoryDescription& d = data.description;
  const std::string unit = d.objectiveKind == ObjectiveKind::timeToDistance ? " years" : " km/s";
  return "objective " + formatted("%.6g", d.objective) + unit;
}

std::string plotTitle(const PlotData& data) { return data.title + "    " + plotObjective(data); }

std::vector<PlotMarker> plotMarkers(const TrajectoryDescription& d) {
  std::vector<PlotMarker> markers;
  // Appends one circle. The label carries the day alone to stay short; the details repeat the
  // event with its full time and the given facts.
  const auto encounter = [&](const EncounterState& e, const char* what, const std::string& facts) {
    PlotMarker marker;
    marker.body = e.body;
    marker.position = e.bodyPosition;
    marker.size = 5.0;
    marker.label = e.bodyName + " " + what + " " + dayOf(e.epoch.date);
    marker.mjd2000 = e.epoch.mjd2000;
    marker.details = e.bodyName + " " + what + "\n" + whenText(e.epoch) + "\n" + facts;
    markers.push_back(marker);
  };
  encounter(d.launch.encounter, "launch",
            "excess speed " + deltaVText(d.launch.excessSpeed) +
                (d.launch.counted ? ", counted" : ", not counted"));
  // Three legs have two flybys between them, k = 0 and 1. For timeToDistance the list holds one
  // more, of the last body, which the first condition leaves out because the arrival marker below
  // stands for it. Writing k + 1 < size keeps an empty list of legs from wrapping round, and the
  // second condition lets a description have legs but no flybys.
  for (std::size_t k = 0; k + 1 < d.legs.size() && k < d.flybys.size(); ++k) {
    const FlybyDescription& f = d.flybys[k];
    encounter(f.encounter, "flyby",
              "relative speed in " + deltaVText(f.incomingRelativeSpeed) + ", out " +
                  deltaVText(f.outgoingRelativeSpeed) + "\n" +
                  formatted("pericentre altitude %.0f km", f.altitude) +
                  formatted(", turn %.2f\xc2\xb0", f.turnAngle));
  }
  // Time to a distance: the last body is flown by, and the trajectory
  // ends where the distance is reached.
  const bool toDistance = d.objectiveKind == ObjectiveKind::timeToDistance;
  encounter(d.arrival.encounter, toDistance ? "final flyby" : "arrival",
            "relative speed " + deltaVText(d.arrival.relativeSpeed) + "\n\xce\x94v " +
                deltaVText(d.arrival.deltaV) + ": " + d.arrival.countedAs);
  // This event happens at no body, so the marker is built by hand and not through the lambda,
  // which copies a body's code and name.
  if (toDistance && d.distance.reached) {
    PlotMarker marker;
    marker.position = d.distance.position;
    marker.size = 5.0;
    marker.label = formatted("%g AU reached ", d.distance.au) + dayOf(d.distance.epoch.date);
    marker.mjd2000 = d.distance.epoch.mjd2000;
    marker.details = formatted("%g AU from the Sun reached\n", d.distance.au) +
                     whenText(d.distance.epoch) +
                     formatted("\n%.1f days after the last flyby", d.distance.days);
    markers.push_back(marker);
  }
  // Sizes relative to the largest manoeuvre, but never to one below
  // 0.1 km/s: where every manoeuvre is negligible (a few mm/s or less),
  // none is drawn as if it were large.
  double largest = 0.1;
  // A NaN deltaV leaves largest as it was, because std::max keeps its first argument when the
  // comparison fails. One bad leg therefore does not spoil the sizes of the others.
  for (const LegDescription& leg : d.legs) largest = std::max(largest, leg.deltaV);
  for (const LegDescription& leg : d.legs) {
    PlotMarker marker;
    marker.manoeuvre = true;
    marker.position = leg.manoeuvrePosition;
    // Radii run from 3 to 12 pixels. With a largest change of 0.4 km/s, one of 0.1 km/s gets 3 + 9
    // * sqrt(0.25) = 7.5. The inner max keeps a negative value out of the square root; a NaN
    // passes through it and gives a NaN size.
    marker.size = 3.0 + 9.0 * std::sqrt(std::max(leg.deltaV, 0.0) / largest);
    // Legs count from 0 and labels from 1, so leg 0 has the first manoeuvre.
    marker.label = "\xce\x94v" + std::to_string(leg.index + 1) + " " + deltaVText(leg.deltaV);
    // The limit is in km/s, so 1e-6 is 1 mm/s and is itself labelled. A NaN is not.
    marker.labelled = leg.deltaV >= 1e-6;
    marker.mjd2000 = leg.manoeuvreEpoch.mjd2000;
    marker.details = "manoeuvre " + std::to_string(leg.index + 1) + ": \xce\x94v " +
                     deltaVText(leg.deltaV) + "\n" + whenText(leg.manoeuvreEpoch) + "\n" +
                     formatted("%.1f days into a leg of ", leg.coastTime) +
                     formatted("%.1f days", leg.duration);
    markers.push_back(marker);
  }
  return markers;
}

const char* plotEncounterLegend(const TrajectoryDescription& d) {
  return d.objectiveKind == ObjectiveKind::timeToDistance ? "launch, flyby, distance reached"
                                                          : "launch, flyby, arrival";
}

std::vector<std::string> plotNotes(const TrajectoryDescription& d) {
  const double days = d.arrival.encounter.epoch.mjd2000 - d.launch.encounter.epoch.mjd2000;
  // Without a crossing there is no end to count to and the distance's epoch is NaN, so this case
  // gives no flight time and must be handled before the next one reads that epoch.
  if (d.objectiveKind == ObjectiveKind::timeToDistance && !d.distance.reached) {
    return {"launch " + dayOf(d.launch.encounter.epoch.date),
            "final flyby " + dayOf(d.arrival.encounter.epoch.date),
            formatted("%g AU never reached", d.distance.au),
            "launch v\xe2\x88\x9e " + deltaVText(d.launch.excessSpeed)};
  }
  if (d.objectiveKind == ObjectiveKind::timeToDistance) {
    // The flight ends where the distance is reached, not at the last body, so days, which stops at
    // the final flyby, would be too short here.
    const double total = d.distance.epoch.mjd2000 - d.launch.encounter.epoch.mjd2000;
    return {"launch " + dayOf(d.launch.encounter.epoch.date),
            "final flyby " + dayOf(d.arrival.encounter.epoch.date),
            formatted("%g AU reached ", d.distance.au) + dayOf(d.distance.epoch.date),
            formatted("flight time %.1f days", total),
            formatted("  (%.2f years)", total / daysPerYear),
            "launch v\xe2\x88\x9e " + deltaVText(d.launch.excessSpeed)};
  }
  return {"launch " + dayOf(d.launch.encounter.epoch.date),
          "arrival " + dayOf(d.arrival.encounter.epoch.date),
          formatted("flight time %.1f days", days),
          formatted("  (%.2f years)", days / daysPerYear),
          "launch v\xe2\x88\x9e " + deltaVText(d.launch.excessSpeed) +
              (d.launch.counted ? "" : " (not counted)"),
          "arrival \xce\x94v " + deltaVText(d.arrival.deltaV)};
}

}  // namespace varnoke
