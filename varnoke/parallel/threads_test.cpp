/*
 * Checks forEachShare through what its callbacks record. A table of cases drives the first test,
 * which counts visits per item and collects each share's bounds and thread id for comparison after
 * the call returns. The second makes two of four shares throw and checks which exception arrives
 * and that the others had finished.
 */
#include "varnoke/parallel/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using varnoke::forEachShare;

// The shares of one run: their bounds and the threads that ran them.
struct Shares {
  std::mutex mutex;
  std::vector<std::pair<std::size_t, std::size_t>> bounds;
  std::set<std::thread::id> threads;
};

struct ShareCase {
  const char* name;
  std::size_t count;
  unsigned threads;
  std::size_t minShare;
  std::size_t shares;  // expected: min(threads, count / minShare), at least 1
};

// With 10 items, 3 threads and a minimum of 4, 10 / 4 = 2 shares of 5 are worthwhile, so one
// thread goes unused.
const ShareCase shareCases[] = {
    {"no items", 0, 3, 1, 1},
    {"one item, more threads", 1, 3, 1, 1},
    {"uneven split", 10, 3, 1, 3},
    {"more threads than items", 5, 8, 1, 5},
    {"shares kept to their minimum", 10, 3, 4, 2},
    {"one thread", 1000, 1, 1, 1},
    {"many threads", 1000, 7, 100, 7},
};

TEST(ForEachShare, CoversEveryItemOnceInContiguousShares) {
  for (const ShareCase& c : shareCases) {
    SCOPED_TRACE(c.name);
    Shares shares;
    std::vector<std::atomic<int>> visits(c.count);
    forEachShare(c.count, c.threads, c.minShare, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) ++visits[i];
      // Shares run concurrently and the containers are common to them; the visit counters are
      // atomic and need no lock.
      const std::lock_guard<std::mutex> lock(shares.mutex);
      shares.bounds.emplace_back(begin, end);
      shares.threads.insert(std::this_thread::get_id());
    });

    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(visits[i], 1) << "item " << i;
    EXPECT_EQ(shares.bounds.size(), c.shares);
    // Helpers are joined only after every share has started, so no thread id can be reused within
    // a run.
    EXPECT_EQ(shares.threads.size(), c.shares);
    // Sizes differ by one item at most.
    for (const auto& [begin, end] : shares.bounds) {
      EXPECT_LE(end - begin, c.count / c.shares + 1);
      EXPECT_GE(end - begin, c.count / c.shares);
    }
  }
}

TEST(ForEachShare, RethrowsTheEarliestShareFailureOnceAllHaveEnded) {
  std::atomic<int> finished{0};
  try {
    // Four shares of one item make begin the share's index. The sleep lets shares 0 and 2 outlast
    // the throws, so rethrowing before the join would leave finished below 2.
    forEachShare(4, 4, 1, [&](std::size_t begin, std::size_t) {
      if (begin == 1 || begin == 3) throw std::runtime_error("share " + std::to_string(begin));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++finished;
    });
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "share 1");
  }
  EXPECT_EQ(finished, 2);
}

}  // namespace
