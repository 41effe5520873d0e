// Allocation failure at every allocation of a valid call in turn: the
// standard allocation failure comes out of the host's call and the host is
// left with nothing. The memory checker run of this test shows that the
// gateway and the mission release what they held on the way out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "gateway/gateway_test_support.h"
#include "gateway/host/host.h"

namespace {

// Allocations still allowed before the next one fails; negative: none fails.
long allocationsBeforeFailure = -1;

}  // namespace

// Every allocation of this process, the module's included, comes here.
void* operator new(std::size_t size) {
  if (allocationsBeforeFailure == 0) {
    allocationsBeforeFailure = -1;
    throw std::bad_alloc();
  }
  if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void operator delete(void* block) noexcept { std::free(block); }

void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

using varnoke::host::ArrayHandle;
using varnoke::host::callGateway;
using varnoke::host::GatewayFunction;
using varnoke::host::liveArrayCount;

TEST(GatewayAllocationFailure, PropagatesAndLeavesNothing) {
  const GatewayFunction entry = varnoke::test::gateway();
  const ArrayHandle input = varnoke::test::missionColumn(varnoke::test::sampleVector());
  const std::size_t arraysBefore = liveArrayCount();

  // A call makes a few dozen allocations at most; the bound stops a loop
  // that would otherwise never find a call that succeeds.
  const long maxAllocations = 1000;
  long failing = 0;
  for (; failing < maxAllocations; ++failing) {
    bool threw = false;
    allocationsBeforeFailure = failing;
    try {
      callGateway(entry, 1, {input.get()});
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    allocationsBeforeFailure = -1;
    EXPECT_EQ(liveArrayCount(), arraysBefore) << "failing allocation " << failing;
    if (!threw) break;
  }
  EXPECT_LT(failing, maxAllocations);
  EXPECT_GT(failing, 0);
}

}  // namespace
