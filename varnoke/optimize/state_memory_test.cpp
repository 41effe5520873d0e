// Records the largest single allocation of the process by replacing the
// global operators new and delete (and refuses any above 256 MiB, so that
// a fault costs the test no gigabytes), to show that reading a damaged or
// hostile optimiser state sizes nothing by the counts it claims.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "testsupport/test_functions.h"
#include "varnoke/optimize/retry_optimizer.h"

namespace {

std::atomic<std::size_t> largestRequest{0};
constexpr std::size_t refusedAbove = std::size_t{256} << 20;

void* recordedAllocation(std::size_t size) {
  std::size_t largest = largestRequest.load(std::memory_order_relaxed);
  while (size > largest && !largestRequest.compare_exchange_weak(largest, size)) {
  }
  if (size <= refusedAbove) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return recordedAllocation(size); }
void* operator new[](std::size_t size) { return recordedAllocation(size); }
// std::stable_sort's buffer comes from the nothrow forms.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return recordedAllocation(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using varnoke::RetryOptimizer;
namespace tf = varnoke::testfunctions;

std::string stateOf(const RetryOptimizer& optimizer) {
  std::ostringstream text;
  optimizer.write(text);
  return text.str();
}

// The state with the first occurrence of `from` after `after` replaced by
// `to`.
std::string replaced(std::string state, const std::string& from, const std::string& to,
                     const std::string& after = "") {
  const std::size_t at = state.find(from, state.find(after));
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? state : state.replace(at, from.size(), to);
}

// Counts that a state of this optimiser (10 coordinates, 32 runs of 31,
// a pool of 500) cannot hold, each of which was once taken as it stood:
// gigabytes to terabytes asked for before the text ran out.
TEST(RetryOptimizerState, RefusesHostileCountsBeforeSizingAnything) {
  varnoke::RetrySettings settings;
  settings.seed = 8;
  settings.threads = 1;
  RetryOptimizer optimizer(tf::cube(10, -5.12, 5.12), settings);
  optimizer.step(tf::rosenbrock(10));
  const std::string good = stateOf(optimizer);
  const std::string huge = "268435456 ";  // 2^28 doubles: 2 GiB
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a pool of a billion entries", replaced(good, "pool 500 ", "pool 9999999999 0 999999999 ")},
      {"a pool beyond the capacity", replaced(good, "pool 500 ", "pool 600 ")},
      {"a box of 2^28 bounds", replaced(good, "\n10 ", "\n" + huge)},
      {"100000 concurrent runs", replaced(good, "\n32\nrun ", "\n100000\nrun ")},
      {"a CMA-ES run of 100000 by 100000", replaced(good, "cmaes 10 31 ", "cmaes 100000 100000 ")},
      {"a run's bounds of 2^28", replaced(good, "\n10 ", "\n" + huge, "\nrun ")},
      {"2^28 candidates", replaced(good, "\n310 ", "\n" + huge)},
      {"a run's population of 100000", replaced(good, "run 0 31 ", "run 0 100000 ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.text);
    RetryOptimizer target(tf::cube(10, -5.12, 5.12), settings);
    largestRequest = 0;
    EXPECT_THROW(target.read(in), std::runtime_error);
    // The optimiser's own largest array: its 992 points of 10 doubles.
    EXPECT_LE(largestRequest.load(), std::size_t{1} << 20);
  }
}

}  // namespace
