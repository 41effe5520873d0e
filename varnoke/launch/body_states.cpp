/*
 * Gives a body's state as a function of time, and finds body codes by name.
 */
#include "varnoke/launch/body_states.h"

#include <cctype>

#include "varnoke/astro/bodies.h"

namespace varnoke {

BodyStateFunction bodyStates(const TrajectoryProblem& problem, BodyCode code) {
  // Captures a copy of the problem, so the function may outlive the caller's.
  return [problem, code](double mjd2000) { return bodyState(problem, code, mjd2000); };
}

bool bodyCodeOfName(const std::string& name, const std::string& customBodyName, BodyCode& code) {
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  for (BodyCode planet = 1; planet <= 9; ++planet) {
    if (lower(name) == lower(bodyName(planet))) {
      code = planet;
      return true;
    }
  }
  // Matched exactly, case included, and only after the planets, so a planet's name in any case
  // wins.
  if (!customBodyName.empty() && name == customBodyName) {
    code = firstCustomBody;
    return true;
  }
  return false;
}

}  // namespace varnoke
