// Allocation failure at every allocation of a valid batch call in turn,
// whichever thread makes it: the standard allocation failure comes out of
// the host's call and the host is left with nothing. The memory checker
// run of this test shows that the module releases what it held on the way
// out, on every thread.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "gateway/batch_gateway_test_support.h"
#include "gateway/gateway_test_support.h"
#include "gateway/host/host.h"
#include "gateway/mission.h"

namespace {

// Allocations still allowed before the next one fails; negative: none fails.
std::atomic<long> allocationsBeforeFailure{-1};

// True for the one allocation, of all threads, that is to fail.
bool failThisAllocation() {
  long left = allocationsBeforeFailure.load();
  while (left >= 0) {
    if (allocationsBeforeFailure.compare_exchange_weak(left, left - 1)) return left == 0;
  }
  return false;
}

}  // namespace

// Every allocation of this process, the modules' included, comes here.
void* operator new(std::size_t size) {
  if (failThisAllocation()) throw std::bad_alloc();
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

TEST(BatchGatewayAllocationFailure, PropagatesAndLeavesNothing) {
  const GatewayFunction entry = varnoke::test::batchGateway();
  // Three blocks of candidates: three threads where there are three cores.
  std::vector<double> columns;
  for (int j = 0; j < 40; ++j) {
    const std::vector<double> sample = varnoke::test::sampleVector();
    columns.insert(columns.end(), sample.begin(), sample.end());
  }
  const ArrayHandle input = varnoke::test::missionMatrix(columns);
  const std::size_t arraysBefore = liveArrayCount();

  // A call makes a few dozen allocations per thread at most; the bound
  // stops a loop that would otherwise never find a call that succeeds.
  const long maxAllocations = 5000;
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
