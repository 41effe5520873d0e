/*
 * Loads the built module once and supplies the sample decision vector and the input column that
 * tests pass to it.
 */
#include "gateway/gateway_test_support.h"

#include <algorithm>

namespace varnoke::test {

host::GatewayFunction gateway() {
  // If loading throws, entry stays uninitialized and the next call tries again.
  static const host::GatewayFunction entry = host::loadGateway(VARNOKE_MODULE_PATH);
  return entry;
}

std::vector<double> sampleVector() {
  return {-800.0, 3.5, 0.5, 0.5, 400.0, 400.0, 300.0, 500.0, 1500.0, 0.3, 0.3,
          0.3,    0.3, 0.3, 2.0, 2.0,   2.0,   2.0,   0.5,   0.5,    0.5, 0.5};
}

host::ArrayHandle missionColumn(const std::vector<double>& values) {
  host::ArrayHandle column = host::createArray(host::ArrayClass::Double, values.size(), 1);
  std::copy(values.begin(), values.end(), mxGetPr(column.get()));
  return column;
}

}  // namespace varnoke::test
