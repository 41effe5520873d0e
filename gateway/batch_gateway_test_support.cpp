/*
 * Loads the batch module once per process, handing later callers the same entry point, and packs
 * decision vectors laid end to end into the matrix that the module takes.
 */
#include "gateway/batch_gateway_test_support.h"

#include <algorithm>

#include "gateway/mission.h"

namespace varnoke::test {

host::GatewayFunction batchGateway() {
  static const host::GatewayFunction entry = host::loadGateway(VARNOKE_BATCH_MODULE_PATH);
  return entry;
}

host::ArrayHandle missionMatrix(const std::vector<double>& columns) {
  host::ArrayHandle matrix = host::createArray(host::ArrayClass::Double, missionVectorSize,
                                               columns.size() / missionVectorSize);
  std::copy(columns.begin(), columns.end(), mxGetPr(matrix.get()));
  return matrix;
}

}  // namespace varnoke::test
