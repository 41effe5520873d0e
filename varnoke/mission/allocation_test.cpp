// Counts every allocation of the process by replacing the global operators
// new and delete, to show that the batch path allocates only while it sets
// up its threads and records, never per evaluation.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"

namespace {

std::atomic<long> allocations{0};

void* countedAllocation(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

long allocationsOfBatch(std::size_t count, unsigned threads) {
  // Drawn from the box, so every arc time is positive and the Lambert
  // solver never writes its line (the stream could allocate).
  std::vector<double> columns;
  varnoke::drawBoxCandidates(count, 7, columns);
  std::vector<double> objectives(count);
  const long before = allocations.load();
  varnoke::missionObjectives(columns.data(), count, objectives.data(), threads);
  return allocations.load() - before;
}

// A hundredfold more candidates, the same allocations: none per
// evaluation. Both counts give every thread at least one block.
TEST(MissionObjectives, AllocatesNothingPerEvaluation) {
  const struct {
    unsigned threads;
    std::size_t few;
    std::size_t many;
  } cases[] = {{1, 10, 1000}, {2, 40, 4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.threads);
    const long few = allocationsOfBatch(c.few, c.threads);
    const long many = allocationsOfBatch(c.many, c.threads);
    EXPECT_GT(few, 0);  // the counter sees the set-up, so it is in place
    EXPECT_LE(many, few);
  }
}

}  // namespace
