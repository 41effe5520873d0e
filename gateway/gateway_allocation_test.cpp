// Allocation failure at every allocation of a valid call in turn, whichever
// thread makes it: the standard allocation failure comes out of the host's
// call and the host is left with nothing. The memory checker run of these
// tests shows that the gateways and the mission release what they held on
// the way out, on every thread.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "gateway/host/host.h"
#include "testsupport/gateway.h"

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
using varnoke::test::missionMatrix;
using varnoke::test::sampleVector;

// Fails the first allocation of a call with the input, then the second,
// and so on, until a call returns. maxAllocations stops a loop that would
// otherwise never find a call that succeeds.
void expectEveryAllocationFailureToPropagate(GatewayFunction entry, const mxArray* input,
                                             long maxAllocations) {
  const std::size_t arraysBefore = liveArrayCount();
  long failing = 0;
  for (; failing < maxAllocations; ++failing) {
    bool threw = false;
    allocationsBeforeFailure = failing;
    try {
      callGateway(entry, 1, {input});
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

TEST(GatewayAllocationFailure, PropagatesAndLeavesNothing) {
  const GatewayFunction entry = varnoke::test::gateway();
  const ArrayHandle input = missionMatrix(sampleVector());
  // A call makes a few dozen allocations at most.
  expectEveryAllocationFailureToPropagate(entry, input.get(), 1000);
}

TEST(BatchGatewayAllocationFailure, PropagatesAndLeavesNothing) {
  const GatewayFunction entry = varnoke::test::batchGateway();
  // Three blocks of candidates: three threads where there are three cores.
  std::vector<double> columns;
  for (int j = 0; j < 40; ++j) {
    const std::vector<double> sample = sampleVector();
    columns.insert(columns.end(), sample.begin(), sample.end());
  }
  const ArrayHandle input = missionMatrix(columns);
  // A call makes a few dozen allocations per thread at most.
  expectEveryAllocationFailureToPropagate(entry, input.get(), 5000);
}

}  // namespace
