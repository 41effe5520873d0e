/*
 * Checks how the CPU limits and thread counts are worked out. Quotas are read from small file
 * trees built for each case, and the share and the /proc/stat parsing are tested on plain numbers
 * and strings. The affinity test and the last check on runnable threads use the real machine, so
 * apart from the pinned case they assert bounds rather than exact values.
 */
#include "varnoke/parallel/cpus.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A control-group tree of files under a temporary folder: path -> text.
struct QuotaCase {
  const char* name;
  const char* cgroupFile;  // the process's /proc/self/cgroup
  // Paths are relative to the temporary root, which stands in for the mount point of the control
  // groups.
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

// For the nested case, /slice/job gives 4 CPUs and /slice gives 1, and the smaller is kept. A
// quota of 250000 per 100000 gives (250000 + 99999) / 100000 = 3 in whole numbers.
TEST(CgroupQuotaCpus, ReadsTheTightestQuotaOfTheProcessGroups) {
  for (const QuotaCase& c : quotaCases) {
    SCOPED_TRACE(c.name);
    // The process ID keeps test processes that run at the same time out of each other's trees.
    const std::filesystem::path root =
        std::filesystem::path(testing::TempDir()) / ("cgroup_quota_" + std::to_string(getpid()));
    // Clears what an aborted earlier run may have left, since a stray quota file would change the
    // result.
    std::filesystem::remove_all(root);
    for (const auto& [path, text] : c.files) {
      const std::filesystem::path file = root / path;
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << text;
    }
    // Makes the root exist for the case that lists no files.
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
  // CPU 0 may lie outside the allowed set, and pinning to a forbidden CPU fails, so the first
  // permitted one is looked up.
  int first = 0;
  while (!CPU_ISSET(first, &original)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // Exact even under a quota: a quota that is set rounds up to at least 1, so it cannot lower the
  // result further.
  EXPECT_EQ(varnoke::availableCpus(), 1u);
  // Put back before the remaining checks, so that they and later tests on this thread see the full
  // mask.
  ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
  EXPECT_GE(varnoke::availableCpus(), 1u);
  // Only an upper bound, because a control group's quota may allow fewer CPUs than the mask.
  EXPECT_LE(varnoke::availableCpus(), static_cast<unsigned>(CPU_COUNT(&original)));
}

}  // namespace

namespace {

// The fair share of the cores, ceil(c * c / (c + others)), between 2 and c:
// all of them on a quiet machine, about half with as many others as cores.
TEST(LockstepThreads, TakesTheShareOfTheCoresThatTheProcessCanExpect) {
  struct Case {
    unsigned cpus;
    double others;
    unsigned threads;
  };
  // For 15 CPUs, 2 others give 225 / 17 = 13.2, so 14; 90 give 225 / 105 = 2.1, so 3; 1000 give 1,
  // raised to 2. Negative others count as 0, and 0 or 1 CPUs come back unchanged.
  const Case cases[] = {
      {15, 0.0, 15}, {15, 1.0, 15}, {15, 2.0, 14}, {15, 15.0, 8}, {15, 90.0, 3}, {15, 1000.0, 2},
      {2, 50.0, 2},  {1, 0.0, 1},   {1, 50.0, 1},  {0, 0.0, 0},   {4, -3.0, 4},  {8, 8.0, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(varnoke::lockstepThreads(c.cpus, c.others), c.threads)
        << c.cpus << " CPUs, " << c.others << " others";
  }
}

TEST(ProcsRunning, ReadsTheCountOfRunnableThreads) {
  EXPECT_EQ(varnoke::procsRunning("cpu  1 2 3\nctxt 99\nprocs_running 17\nprocs_blocked 0\n"), 17);
  // The last line needs no newline to be found.
  EXPECT_EQ(varnoke::procsRunning("procs_running 1"), 1);
  EXPECT_EQ(varnoke::procsRunning("cpu 1 2\nprocs_blocked 3\n"), -1);
  // A name without a readable number counts as no line at all.
  EXPECT_EQ(varnoke::procsRunning("procs_running x\n"), -1);
  EXPECT_EQ(varnoke::procsRunning(""), -1);
  // The load of the machine is unknown, so only the sign is checked. The call sleeps 10 ms between
  // its five readings, about 40 ms in all.
  EXPECT_GE(varnoke::othersRunnable(), 0.0);
}

}  // namespace
