#pragma once

#include <toml++/toml.h>

#include <string>

#include "varnoke/problems/detail/faults.h"
#include "varnoke/problems/problem_file.h"

namespace varnoke {
namespace detail {

// The problem that a read TOML table poses, checked as a whole; every
// fault goes to faults, which are raised at the end if there are any.
ProblemDefinition definitionOf(const toml::table& root, const std::string& origin, Faults& faults);

}  // namespace detail
}  // namespace varnoke
