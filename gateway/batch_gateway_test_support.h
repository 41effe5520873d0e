// Shared by the batch module's tests: the module and its inputs.
#pragma once

#include <cstddef>
#include <vector>

#include "gateway/host/host.h"

namespace varnoke::test {

// mexFunction of the built batch module, loaded on first use.
host::GatewayFunction batchGateway();

// A 22xM real double input, M = columns.size() / 22, holding the columns
// one after the other.
host::ArrayHandle missionMatrix(const std::vector<double>& columns);

}  // namespace varnoke::test
