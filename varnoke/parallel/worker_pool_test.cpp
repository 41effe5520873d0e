#include "varnoke/parallel/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace varnoke {
namespace {

// Each job calls every worker index once, worker 0 on the calling thread,
// and the same threads serve job after job.
TEST(WorkerPool, RunsEveryWorkerOncePerJob) {
  for (unsigned threads : {0u, 1u, 2u, 5u}) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    const std::size_t workers = threads > 1 ? threads : 1;
    ASSERT_EQ(pool.size(), workers);
    for (int job = 0; job < 50; ++job) {
      std::vector<std::atomic<int>> calls(workers);
      std::thread::id first;
      pool.run([&](std::size_t worker) {
        calls[worker].fetch_add(1);
        if (worker == 0) first = std::this_thread::get_id();
      });
      for (std::size_t w = 0; w < workers; ++w) EXPECT_EQ(calls[w].load(), 1) << "worker " << w;
      EXPECT_EQ(first, std::this_thread::get_id());
    }
  }
}

// The job's writes are all visible once run returns.
TEST(WorkerPool, ReturnsOnlyWhenEveryWorkerHasFinished) {
  WorkerPool pool(4);
  std::vector<long> sums(4, 0);
  pool.run([&](std::size_t worker) {
    for (long i = 0; i < 1000000; ++i) sums[worker] += i % 7;
  });
  for (long sum : sums) EXPECT_EQ(sum, 2999997);
}

TEST(WorkerPool, RethrowsTheLowestFailureAndStaysUsable) {
  WorkerPool pool(3);
  try {
    pool.run([](std::size_t worker) {
      if (worker >= 1) throw std::runtime_error("worker " + std::to_string(worker));
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "worker 1");
  }
  std::atomic<int> calls{0};
  pool.run([&](std::size_t) { calls.fetch_add(1); });
  EXPECT_EQ(calls.load(), 3);
}

}  // namespace
}  // namespace varnoke
