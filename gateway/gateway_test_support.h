// Shared by the gateway tests: the module under test and its inputs.
#pragma once

#include <vector>

#include "gateway/host/host.h"

namespace varnoke::test {

// mexFunction of the built module, loaded on first use.
host::GatewayFunction gateway();

// A decision vector of the mission with every entry in its usual range.
std::vector<double> sampleVector();

// A 22x1 real double input holding the given 22 values.
host::ArrayHandle missionColumn(const std::vector<double>& values);

}  // namespace varnoke::test
