/*
 * Checks the work splitter and the CPU count against tables of cases. The share tests run
 * forEachShare with callbacks that record item visits, bounds and thread ids, and then compare
 * these with the expected split. The quota test writes a small tree of control files for each
 * case, passes its root to cgroupQuotaCpus and removes it again. The last test narrows the calling
 * thread's affinity mask, reads availableCpus and puts the mask back, so it has to reach its
 * restoring call.
 */
#include "varnoke/parallel/threads.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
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

// For 10 items, 3 threads and a minimum of 4, 10 / 4 = 2 shares are worthwhile, fewer than the
// threads, so two shares of 5 run. No items still give one call, with the empty range [0, 0).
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
      // The shares run concurrently, and the vector and the set are not atomic as the visit
      // counters are.
      const std::lock_guard<std::mutex> lock(shares.mutex);
      shares.bounds.emplace_back(begin, end);
      shares.threads.insert(std::this_thread::get_id());
    });

    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(visits[i], 1) << "item " << i;
    EXPECT_EQ(shares.bounds.size(), c.shares);
    // An id can be reused only once its thread has been joined, and no helper is joined before all
    // have been started, so distinct ids count distinct threads.
    EXPECT_EQ(shares.threads.size(), c.shares);
    // Sizes differ by one item at most.
    for (const auto& [begin, end] : shares.bounds) {
      // 10 items in 3 shares give sizes 4, 3 and 3, within the bounds 3 and 4.
      EXPECT_LE(end - begin, c.count / c.shares + 1);
      EXPECT_GE(end - begin, c.count / c.shares);
    }
  }
}

TEST(ForEachShare, RethrowsTheEarliestShareFailureOnceAllHaveEnded) {
  std::atomic<int> finished{0};
  try {
    // Four items in four shares make begin equal to the share's index: 1 and 3 throw, 0 and 2
    // finish.
    forEachShare(4, 4, 1, [&](std::size_t begin, std::size_t) {
      if (begin == 1 || begin == 3) throw std::runtime_error("share " + std::to_string(begin));
      // The delay lets the failing shares throw first; a rethrow that did not wait for the others
      // would leave finished below 2.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++finished;
    });
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "share 1");
  }
  EXPECT_EQ(finished, 2);
}

// A control-group tree of files under a temporary folder: path -> text.
struct QuotaCase {
  const char* name;
  const char* cgroupFile;  // the process's /proc/self/cgroup
  // Paths are relative to the temporary root, which stands in for the mount point.
  std::vector<std::pair<const char*, const char*>> files;
  unsigned expected;  // whole CPUs, rounded up; 0 for none
};

// Quotas are microseconds of CPU time per period: 150000 per 100000 is
// 1.5 CPUs.
const QuotaCase quotaCases[] = {
    {"unified, no quota", "0::/job\n", {{"job/cpu.max", "max 100000\n"}}, 0},
    {"unified, 1.5 CPUs rounds up", "0::/job\n", {{"job/cpu.max", "150000 100000\n"}}, 2},
    {"unified, exactly 3 CPUs", "0::/job\n", {{"job/cpu.max", "300000 100000\n"}}, 3},
    {"unified, a parent's quota limits its child",
     "0::/slice/job\n",
     {{"slice/cpu.max", "100000 100000\n"}, {"slice/job/cpu.max", "400000 100000\n"}},
     1},
    {"unified, in a container's own namespace", "0::/\n", {{"cpu.max", "200000 100000\n"}}, 2},
    {"unified, hybrid mount", "0::/job\n", {{"unified/job/cpu.max", "50000 100000\n"}}, 1},
    {"unified, malformed", "0::/job\n", {{"job/cpu.max", "lots 100000\n"}}, 0},
    {"version 1, no quota",
     "3:cpu,cpuacct:/job\n0::/\n",
     {{"cpu,cpuacct/job/cpu.cfs_quota_us", "-1\n"},
      {"cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
     0},
    {"version 1, 2.5 CPUs",
     "4:memory:/job\n3:cpu:/job\n",
     {{"cpu/job/cpu.cfs_quota_us", "250000\n"}, {"cpu/job/cpu.cfs_period_us", "100000\n"}},
     3},
    {"version 1, the cpuacct controller alone is no quota",
     "2:cpuacct:/job\n",
     {{"cpuacct/job/cpu.cfs_quota_us", "100000\n"}, {"cpuacct/job/cpu.cfs_period_us", "100000\n"}},
     0},
    {"no files", "0::/job\n1:cpu:/job\n", {}, 0},
    {"empty cgroup file", "", {{"cpu.max", "100000 100000\n"}}, 0},
};

TEST(CgroupQuotaCpus, ReadsTheTightestQuotaOfTheProcessGroups) {
  for (const QuotaCase& c : quotaCases) {
    SCOPED_TRACE(c.name);
    // The process id keeps test processes running at the same time out of each other's trees.
    const std::filesystem::path root =
        std::filesystem::path(testing::TempDir()) / ("cgroup_quota_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    for (const auto& [path, text] : c.files) {
      const std::filesystem::path file = root / path;
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << text;
    }
    // The case without files creates no folder in the loop, so the root is made here and stays
    // empty.
    std::filesystem::create_directories(root);
    EXPECT_EQ(varnoke::cgroupQuotaCpus(c.cgroupFile, root.string()), c.expected);
    std::filesystem::remove_all(root);
  }
}

// The affinity mask is the calling thread's: pinning it to one CPU leaves
// the process's other threads alone.
TEST(AvailableCpus, FollowsTheAffinityMask) {
  cpu_set_t original;
  ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
  // CPU 0 may be outside the mask, so the lowest allowed CPU is searched for.
  int first = 0;
  while (!CPU_ISSET(first, &original)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // A quota is rounded up to at least 1, so it cannot change this result. A failed expectation
  // also lets the test go on to restore the mask.
  EXPECT_EQ(varnoke::availableCpus(), 1u);
  ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
  EXPECT_GE(varnoke::availableCpus(), 1u);
  // A quota on the machine may lower the count below the mask's, hence a range and not an
  // equality.
  EXPECT_LE(varnoke::availableCpus(), static_cast<unsigned>(CPU_COUNT(&original)));
}

}  // namespace
