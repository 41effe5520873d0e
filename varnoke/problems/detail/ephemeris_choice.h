#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "varnoke/problems/detail/faults.h"
#include "varnoke/problems/problem_file.h"

namespace varnoke {
namespace detail {

// What [ephemeris] asks for: the source's name as the file gives it and,
// for "spk", the kernels' paths as written.
struct EphemerisChoice {
  const toml::node* node = nullptr;  // the section, null when absent
  std::string source = "mean-elements";
  std::vector<std::string> kernels;
  const toml::node* kernelsNode = nullptr;
};

// The [ephemeris] section read and its keys checked.
EphemerisChoice readEphemerisChoice(const toml::table& root, Faults& faults);

// The custom body's spk_id, a NAIF code (a nonzero 32-bit integer), or a
// fault.
std::optional<std::int32_t> readSpkId(const toml::node& node, Faults& faults);

// The chosen source attached to the definition's problem: the kernels
// opened (paths relative to the folder of origin, a problem file's path),
// and every body of the sequence that the source gives checked against the
// dates the box can reach it at, so that a kernel without a body or a date
// is refused before any evaluation. Faults name the kernel, body and dates.
void attachEphemeris(const EphemerisChoice& choice, std::optional<std::int32_t> customSpkId,
                     const std::string& origin, ProblemDefinition& definition, Faults& faults);

}  // namespace detail
}  // namespace varnoke
