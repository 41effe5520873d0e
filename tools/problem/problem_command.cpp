/*
 * Describes one problem definition, loaded from a TOML file or built in, as text for a terminal.
 * runProblem deals with the arguments and --help first, then loads the definition and has describe
 * write it into a string; only that finished string, escaped, goes to the results stream. describe
 * picks its lines by the objective kind and by whether the sequence holds a custom body, then
 * lists the decision vector with its bounds. No state outlives a call.
 */
#include "tools/problem/problem_command.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "tools/cli/problem_option.h"
#include "varnoke/astro/bodies.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/problems/layout.h"
#include "varnoke/report/detail/formatted.h"
#include "varnoke/report/formats.h"

namespace varnoke::problem {

// A const at namespace scope has internal linkage by default; the extern declaration in the
// included header is what lets other files link to this one and to problemSubcommand.
const char* const problemUsage =
    "usage: varnoke problem [FILE]\n"
    "\n"
    "Checks the TOML problem file FILE (docs/problems.md has its keys) and\n"
    "prints its problem and the layout of its decision vector: per entry the\n"
    "index, name, unit and the search box's lower and upper bound. A vector\n"
    "line of varnoke eval, report and plot --problem FILE holds these entries\n"
    "in this order. Without FILE, the built-in mission.\n"
    "\n"
    "A file that does not load gets every fault found, each with the file,\n"
    "line and key, and the exit status 1 (2 for a usage error). A value that\n"
    "fits another unit better than its own (m/s for km/s, years for MJD2000\n"
    "days, degrees for radians) gets a warning on standard error and loads.\n"
    "\n"
    "Options:\n"
    "  --help   print this text\n";

namespace {

// The shortest text that reads back as the same double.
std::string shortest(double value) {
  // 32 characters are enough: the longest shortest form of a double takes 24, as in
  // -2.2250738585072014e-308. to_chars writes no terminating null, so the string is built from the
  // range up to end.ptr. 12054.0 comes out as 12054.
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

// What an objective measures, in words that stand on their own.
const char* objectiveMeaning(ObjectiveKind kind) {
  // There is no default case, so compiler warnings can point out an enumerator without a text;
  // such a value falls through to "none".
  switch (kind) {
    case ObjectiveKind::orbitInsertion:
      return "the manoeuvres and the insertion into the target orbit (km/s)";
    case ObjectiveKind::orbitInsertionPlusLaunch:
      return "the manoeuvres, the insertion into the target orbit and the launch excess speed "
             "(km/s)";
    case ObjectiveKind::rendezvous:
      return "the manoeuvres and the speed relative to the last body (km/s)";
    case ObjectiveKind::rendezvousPlusLaunch:
      return "the manoeuvres, the speed relative to the last body and the launch excess speed "
             "(km/s)";
    case ObjectiveKind::timeToDistance:
      return "years until the distance is reached after a flyby of the last body";
  }
  return "none";
}

// Needs a lower and an upper bound in d.box for each entry of vectorLayout(d), in the same order,
// and at least one entry: the bounds are indexed by layout position with no size check here.
void describe(const ProblemDefinition& d, std::ostream& out) {
  const TrajectoryProblem& p = d.problem;
  out << "name        " << (d.name.empty() ? "the built-in mission" : d.name) << '\n';
  out << "objective   " << objectiveKindName(p.objectiveKind) << ": "
      << objectiveMeaning(p.objectiveKind) << '\n';
  out << "sequence    ";
  for (std::size_t i = 0; i < p.sequence.size(); ++i) {
    out << (i == 0 ? "" : ", ") << bodyName(d, p.sequence[i]);
  }
  out << '\n';
  if (p.ephemeris != nullptr) out << "ephemeris   " << p.ephemeris->description() << '\n';
  if (p.objectiveKind == ObjectiveKind::orbitInsertion ||
      p.objectiveKind == ObjectiveKind::orbitInsertionPlusLaunch) {
    out << "target orbit  pericentre radius " << shortest(p.targetPericentreRadius)
        << " km, eccentricity " << shortest(p.targetEccentricity) << '\n';
  }
  if (p.objectiveKind == ObjectiveKind::timeToDistance) {
    out << "distance    " << shortest(p.targetDistance) << " AU; thresholds "
        << shortest(p.totalDeltaVThreshold) << " km/s in all, "
        << shortest(p.onboardDeltaVThreshold) << " km/s onboard\n";
  }
  bool custom = false;
  // Codes from firstCustomBody upwards are custom bodies. A custom body that the sequence does not
  // visit gets no line, and one visited twice still gets a single line.
  for (BodyCode code : p.sequence) custom = custom || code >= firstCustomBody;
  if (custom && p.customFromEphemeris) {
    out << "custom body " << bodyName(d, firstCustomBody) << ": from the kernels, mu "
        << shortest(p.customMu) << " km^3/s^2\n";
  } else if (custom) {
    // The order is fixed: semi-major axis, eccentricity, inclination, node, argument of
    // pericentre, mean anomaly. The values are printed as stored, with no conversion.
    const double* e = p.customElements;
    out << "custom body " << bodyName(d, firstCustomBody) << ": a " << shortest(e[0]) << " AU, e "
        << shortest(e[1]) << ", i " << shortest(e[2]) << " deg, node " << shortest(e[3])
        << " deg, argument of pericentre " << shortest(e[4]) << " deg, mean anomaly "
        << shortest(e[5]) << " deg at MJD " << shortest(p.customEpoch) << ", mu "
        << shortest(p.customMu) << " km^3/s^2\n";
  }

  const std::vector<VectorEntry> layout = vectorLayout(d);
  out << "\ndecision vector: " << layout.size() << " entries\n";
  // The heading and the rows must keep the same column widths. Bounds are turned into text first,
  // so %19s only pads them: 12054 gets 14 spaces in front, and a text over 19 characters would
  // push its row out of line.
  out << formatted("%5s  %-44s %-16s %19s %19s\n", "index", "name", "unit", "lower", "upper");
  for (std::size_t i = 0; i < layout.size(); ++i) {
    out << formatted("%5zu  %-44s %-16s %19s %19s\n", i, layout[i].name.c_str(),
                     layout[i].unit.c_str(), shortest(d.box.lower[i]).c_str(),
                     shortest(d.box.upper[i]).c_str());
  }
  // Relies on entry 0 of the vector being the departure epoch in MJD2000 days.
  out << "departure   " << calendarDate(d.box.lower[0]) << " to " << calendarDate(d.box.upper[0])
      << '\n';
}

}  // namespace

int runProblem(const std::vector<std::string>& arguments, std::istream&, std::ostream& results,
               std::ostream& messages) {
  bool help = false;
  std::string file;
  CLI::App app;
  // Removes CLI11's built-in help flag. Without this, adding -h,--help on the next line would
  // throw, as the names would be taken already.
  app.set_help_flag();
  app.add_flag("-h,--help", help);
  app.add_option("FILE", file);
  if (!cli::readArguments(app, arguments, "problem", messages)) {
    return cli::exitUsage;
  }
  if (help) {
    results << problemUsage;
    return cli::exitSuccess;
  }
  ProblemDefinition definition;
  if (!cli::readProblem(file, "problem", messages, definition)) return cli::exitFailed;
  // The file's names go to a terminal: their control characters escaped.
  std::ostringstream description;
  describe(definition, description);
  results << terminalText(description.str());
  // A stream that failed in an earlier write is still false after the flush, so this one test
  // covers the whole output.
  return results.flush() ? cli::exitSuccess : cli::exitFailed;
}

const cli::Subcommand problemSubcommand = {
    "problem", "A problem file checked, its problem and decision-vector layout", runProblem};

}  // namespace varnoke::problem
