/*
 * Reads the [ephemeris] section and attaches the source it names to a problem. readEphemerisChoice
 * checks the keys and returns the choice, which points into the parsed table, so the table must
 * outlive it. attachEphemeris then builds the source and checks it against the dates of each body
 * it has to give; the definition's sequence and box must be filled in before that. Faults are
 * collected along the way, so one pass can report several.
 */
#include "varnoke/problems/detail/ephemeris_choice.h"

#include <limits>
#include <memory>
#include <utility>

#include "varnoke/ephemerides/erfa_planets.h"
#include "varnoke/ephemerides/spk_ephemeris.h"

namespace varnoke {
namespace detail {

namespace {

// More kernels than any real set of them (a planetary ephemeris and some
// small-body files): a list longer than this is a mistake, not a problem.
constexpr std::size_t mostKernels = 64;

std::string folderOf(const std::string& origin) {
  const std::size_t slash = origin.find_last_of('/');
  return slash == std::string::npos ? "" : origin.substr(0, slash + 1);
}

std::shared_ptr<const EphemerisSource> sourceOf(const EphemerisChoice& choice,
                                                std::int32_t customSpkId, const std::string& origin,
                                                Faults& faults) {
  if (choice.source == "erfa-plan94") return std::make_shared<ErfaPlanets>();
  std::vector<SpkFile> kernels;
  for (const std::string& path : choice.kernels) {
    // The try stands inside the loop so that each kernel that fails to open gets its own fault.
    try {
      // rfind from position 0 can match only at the start, so this tells absolute paths, taken as
      // they are, from relative ones.
      kernels.push_back(SpkFile::open(path.rfind('/', 0) == 0 ? path : folderOf(origin) + path));
    } catch (const EphemerisError& error) {
      faults.add(choice.kernelsNode->source(), "ephemeris.kernels", error.what());
    }
  }
  // This looks at every fault so far, not just those of the kernels: once anything is wrong, no
  // SPK source is built from a list that may be incomplete.
  if (faults.any()) return nullptr;
  return std::make_shared<SpkEphemeris>(std::move(kernels), customSpkId);
}

}  // namespace

EphemerisChoice readEphemerisChoice(const toml::table& root, Faults& faults) {
  EphemerisChoice choice;
  choice.node = root.get("ephemeris");
  // Without the section the choice keeps its default, the mean elements, for which attachEphemeris
  // does nothing.
  if (choice.node == nullptr) return choice;
  const toml::table* table = choice.node->as_table();
  if (table == nullptr) {
    faults.add(choice.node->source(), "ephemeris", "expected a section [ephemeris]");
    return choice;
  }
  checkKeys(*table, "ephemeris", {"source", "kernels"}, faults);
  if (const toml::node* source = table->get("source")) {
    const auto* text = source->as_string();
    choice.source = text == nullptr ? "" : text->get();
    if (choice.source != "mean-elements" && choice.source != "erfa-plan94" &&
        choice.source != "spk") {
      faults.add(source->source(), "ephemeris.source",
                 "expected one of mean-elements, erfa-plan94, spk");
    }
  }
  choice.kernelsNode = table->get("kernels");
  if (choice.source == "spk") {
    const toml::array* paths = choice.kernelsNode ? choice.kernelsNode->as_array() : nullptr;
    if (paths == nullptr || paths->empty() || paths->size() > mostKernels) {
      // With no kernels key there is no node to point at, so the fault is placed at the section.
      faults.add(choice.kernelsNode ? choice.kernelsNode->source() : table->source(),
                 "ephemeris.kernels",
                 "expected an array of 1 to " + std::to_string(mostKernels) +
                     " SPK file paths for source = \"spk\"");
      return choice;
    }
    for (const toml::node& entry : *paths) {
      const auto* text = entry.as_string();
      if (text == nullptr || text->get().empty()) {
        faults.add(entry.source(), "ephemeris.kernels", "expected a file path");
      } else {
        choice.kernels.push_back(text->get());
      }
    }
  } else if (choice.kernelsNode != nullptr) {
    faults.add(choice.kernelsNode->source(), "ephemeris.kernels",
               "not used: only source = \"spk\" reads kernels");
  }
  return choice;
}

std::optional<std::int32_t> readSpkId(const toml::node& node, Faults& faults) {
  const auto* number = node.as_integer();
  if (number == nullptr || number->get() == 0 ||
      number->get() < std::numeric_limits<std::int32_t>::min() ||
      number->get() > std::numeric_limits<std::int32_t>::max()) {
    faults.add(node.source(), "custom_body.spk_id",
               "expected a NAIF body code, a nonzero 32-bit integer (2000001 for Ceres, say)");
    return std::nullopt;
  }
  // The range was tested on the 64-bit value, so the cast keeps it; unchecked, 4294967296 would
  // wrap to 0.
  return static_cast<std::int32_t>(number->get());
}

void attachEphemeris(const EphemerisChoice& choice, std::optional<std::int32_t> customSpkId,
                     const std::string& origin, ProblemDefinition& definition, Faults& faults) {
  if (choice.source == "mean-elements") return;
  TrajectoryProblem& problem = definition.problem;
  // 0 stands for no custom body; it cannot clash with a real code, as readSpkId refuses it.
  std::shared_ptr<const EphemerisSource> source =
      sourceOf(choice, customSpkId.value_or(0), origin, faults);
  if (source == nullptr) return;
  // Set before the loop, which reads it to decide whether the custom body has to be in the source.
  problem.customFromEphemeris = customSpkId.has_value();
  // Body i is reached after the first i legs: between the earliest
  // departure plus their shortest durations and the latest plus their
  // longest.
  const DecisionVectorView lower(definition.box.lower), upper(definition.box.upper);
  // With departures from 0 to 300 and a leg of 100 to 600 days, the first body is checked from 0
  // to 300 and the second from 100 to 900.
  double from = lower.departureEpoch(), to = upper.departureEpoch();
  for (std::size_t i = 0; i < problem.sequence.size(); ++i) {
    const BodyCode code = problem.sequence[i];
    if (code < firstCustomBody || problem.customFromEphemeris) {
      try {
        source->checkCovers(code, from, to);
      } catch (const EphemerisError& error) {
        faults.add(choice.node->source(), "ephemeris", error.what());
      }
    }
    // The last body has no leg after it, so there is no duration to read.
    if (i + 1 < problem.sequence.size()) {
      from += lower.legDuration(static_cast<int>(i));
      to += upper.legDuration(static_cast<int>(i));
    }
  }
  problem.ephemeris = std::move(source);
}

}  // namespace detail
}  // namespace varnoke
