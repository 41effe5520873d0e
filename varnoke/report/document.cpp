/*
 * Builds the report of one trajectory as ordered JSON, telling the flight twice: as nested objects
 * for launch, legs, flybys and arrival, and as a flat list of events that share one set of fields.
 * Small helpers write vectors, epochs and encounters, so that these look alike wherever they
 * occur. The JSON type keeps keys in the order of insertion, so the order of the assignments is
 * the order of the output. Numbers are copied without rounding, and only the positions in AU are
 * worked out here.
 */
#include "varnoke/report/document.h"

#include "varnoke/astro/constants.h"

namespace varnoke {

namespace {

using Json = nlohmann::ordered_json;

// Naming the array type leaves nothing to nlohmann's rules for braces, which can also read a list
// as an object.
Json triple(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

Json inAu(const Vector3& v) { return Json::array({v.x / auKm, v.y / auKm, v.z / auKm}); }

void addEpoch(Json& object, const Epoch& epoch) {
  object["epoch_mjd2000"] = epoch.mjd2000;
  object["epoch_calendar"] = epoch.date;
}

// The common start of the launch, flyby and arrival objects; callers append their own fields after
// these.
Json encounter(const EncounterState& state) {
  Json object;
  object["body"] = state.bodyName;
  object["body_code"] = state.body;
  addEpoch(object, state.epoch);
  object["body_position_km"] = triple(state.bodyPosition);
  object["body_position_au"] = inAu(state.bodyPosition);
  object["body_velocity_km_s"] = triple(state.bodyVelocity);
  object["spacecraft_velocity_in_km_s"] = triple(state.spacecraftVelocityIn);
  object["spacecraft_velocity_out_km_s"] = triple(state.spacecraftVelocityOut);
  return object;
}

// One event with the fields that every kind has, so that the events form
// one table (and one struct array in Octave); what a kind lacks is null.
Json event(const char* kind, const std::string& body, const Epoch& epoch, const Vector3& position,
           double dv) {
  Json object;
  object["event"] = kind;
  object["body"] = body;
  addEpoch(object, epoch);
  object["position_km"] = triple(position);
  object["position_au"] = inAu(position);
  object["dv_km_s"] = dv;
  // The nulls hold each field's place. A later assignment replaces the value without moving the
  // key or adding one, so a field added to addFlybyFields needs a null here too, or flyby events
  // would have more fields than the others.
  object["relative_speed_in_km_s"] = nullptr;
  object["relative_speed_out_km_s"] = nullptr;
  object["pericentre_radius_km"] = nullptr;
  object["altitude_km"] = nullptr;
  object["turn_angle_deg"] = nullptr;
  return object;
}

// What a flyby adds to its encounter, in the list of flybys and as an event.
void addFlybyFields(Json& object, const FlybyDescription& flyby) {
  object["relative_speed_in_km_s"] = flyby.incomingRelativeSpeed;
  object["relative_speed_out_km_s"] = flyby.outgoingRelativeSpeed;
  object["pericentre_radius_km"] = flyby.pericentreRadius;
  object["altitude_km"] = flyby.altitude;
  object["turn_angle_deg"] = flyby.turnAngle;
}

}  // namespace

nlohmann::ordered_json reportDocument(const TrajectoryDescription& d, DecisionVectorView x,
                                      const std::string& problemName) {
  Json document;
  document["problem"] = problemName;
  document["objective_kind"] = objectiveKindName(d.objectiveKind);
  document["objective"] = d.objective;
  document["objective_unit"] = d.objectiveKind == ObjectiveKind::timeToDistance ? "years" : "km/s";
  // The view gives only a pointer and a size, so the entries are copied into a vector that JSON
  // can take.
  document["decision_vector"] = Json(std::vector<double>(x.data(), x.data() + x.size()));
  document["dv_km_s"] = d.deltaV;

  const LaunchDescription& launch = d.launch;
  Json launchObject = encounter(launch.encounter);
  launchObject["excess_speed_km_s"] = launch.excessSpeed;
  launchObject["in_plane_angle_deg"] = launch.inPlaneAngle;
  launchObject["out_of_plane_angle_deg"] = launch.outOfPlaneAngle;
  launchObject["excess_velocity_km_s"] = triple(launch.excessVelocity);
  launchObject["counted"] = launch.counted;
  document["launch"] = launchObject;

  Json legs = Json::array();
  for (const LegDescription& leg : d.legs) {
    Json object;
    object["index"] = leg.index;
    object["from"] = leg.fromName;
    object["to"] = leg.toName;
    object["duration_days"] = leg.duration;
    object["coast_days"] = leg.coastTime;
    object["manoeuvre_epoch_mjd2000"] = leg.manoeuvreEpoch.mjd2000;
    object["manoeuvre_epoch_calendar"] = leg.manoeuvreEpoch.date;
    object["manoeuvre_position_km"] = triple(leg.manoeuvrePosition);
    object["manoeuvre_position_au"] = inAu(leg.manoeuvrePosition);
    object["velocity_before_km_s"] = triple(leg.velocityBefore);
    object["velocity_after_km_s"] = triple(leg.velocityAfter);
    object["dv_km_s"] = leg.deltaV;
    object["arc_time_of_flight_days"] = leg.arcTime;
    legs.push_back(object);
  }
  document["legs"] = legs;

  Json flybys = Json::array();
  for (const FlybyDescription& flyby : d.flybys) {
    Json object = encounter(flyby.encounter);
    addFlybyFields(object, flyby);
    flybys.push_back(object);
  }
  document["flybys"] = flybys;

  const ArrivalDescription& arrival = d.arrival;
  Json arrivalObject = encounter(arrival.encounter);
  arrivalObject["relative_speed_km_s"] = arrival.relativeSpeed;
  arrivalObject["dv_km_s"] = arrival.deltaV;
  arrivalObject["counted"] = arrival.counted;
  arrivalObject["counted_as"] = arrival.countedAs;
  document["arrival"] = arrivalObject;
  // Present for this objective only, so a reader of the document must allow for the key being
  // absent.
  if (d.objectiveKind == ObjectiveKind::timeToDistance) {
    Json distance;
    distance["distance_au"] = d.distance.au;
    distance["reached"] = d.distance.reached;
    distance["days_after_final_flyby"] = d.distance.days;
    addEpoch(distance, d.distance.epoch);
    document["time_to_distance"] = distance;
  }

  // Flight order: launch; per leg its manoeuvre and the encounter ending
  // it; the flyby of the last body after the arrival, where there is one.
  Json events = Json::array();
  // The launch event's dv_km_s is the excess speed, whether or not the objective counts it.
  events.push_back(event("launch", launch.encounter.bodyName, launch.encounter.epoch,
                         launch.encounter.bodyPosition, launch.excessSpeed));
  const auto addFlyby = [&events](const FlybyDescription& flyby) {
    // A flyby is listed with a velocity change of zero; its effect shows in the relative speeds
    // and the turn angle.
    Json object = event("flyby", flyby.encounter.bodyName, flyby.encounter.epoch,
                        flyby.encounter.bodyPosition, 0.0);
    addFlybyFields(object, flyby);
    events.push_back(object);
  };
  for (const LegDescription& leg : d.legs) {
    events.push_back(event("manoeuvre", "", leg.manoeuvreEpoch, leg.manoeuvrePosition, leg.deltaV));
    // Flyby i takes place at the end of leg i, and the last leg ends in the arrival instead. With
    // 5 legs, indices 0 to 3 add flybys 0 to 3 and index 4 adds none. This relies on leg.index
    // counting from 0.
    if (static_cast<std::size_t>(leg.index) + 1 < d.legs.size()) addFlyby(d.flybys[leg.index]);
  }
  Json arrivalEvent = event("arrival", arrival.encounter.bodyName, arrival.encounter.epoch,
                            arrival.encounter.bodyPosition, arrival.deltaV);
  // An arrival has only an incoming speed; its other flyby fields stay null.
  arrivalEvent["relative_speed_in_km_s"] = arrival.relativeSpeed;
  events.push_back(arrivalEvent);
  // Equal counts mean that the last body is flown by too: 3 legs with 3 flybys add the third here,
  // while 5 legs with 4 flybys add nothing. The loop above has left this one out, so it is not
  // listed twice.
  if (d.flybys.size() == d.legs.size()) addFlyby(d.flybys.back());
  document["events"] = events;
  return document;
}

}  // namespace varnoke
