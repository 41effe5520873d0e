#include "varnoke/launch/body_states.h"

#include <array>
#include <cctype>

#include "varnoke/astro/bodies.h"
#include "varnoke/ephemeris/custom_body.h"
#include "varnoke/ephemeris/planets.h"

namespace varnoke {

BodyStateFunction bodyStates(const TrajectoryProblem& problem, BodyCode code) {
  if (code < firstCustomBody) {
    return [code](double mjd2000) { return planetEphemeris(mjd2000, code); };
  }
  std::array<double, 6> elements;
  for (int k = 0; k < 6; ++k) elements[k] = problem.customElements[k];
  const double epoch = problem.customEpoch;
  return [elements, epoch](double mjd2000) {
    return customBodyEphemeris(mjd2000, epoch, elements.data());
  };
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
  if (!customBodyName.empty() && name == customBodyName) {
    code = firstCustomBody;
    return true;
  }
  return false;
}

}  // namespace varnoke
