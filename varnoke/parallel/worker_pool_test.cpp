#include "varnoke/parallel/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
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

// Every item exactly once per job, on a worker of the pool, for jobs of
// fewer items than workers, as many and many more; job after job, so that
// a thread late for one job would show by claiming an item of the next.
TEST(WorkerPool, ForEachDoesEveryItemOncePerJob) {
  for (unsigned threads : {0u, 1u, 2u, 5u}) {
    WorkerPool pool(threads);
    for (std::size_t items : {0u, 1u, 3u, 5u, 1000u}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, " << items << " items");
      for (int job = 0; job < 50; ++job) {
        std::vector<std::atomic<int>> calls(items);
        std::atomic<bool> badWorker{false};
        pool.forEach(items, [&](std::size_t worker, std::size_t item) {
          if (worker >= pool.size()) badWorker = true;
          calls[item].fetch_add(1);
        });
        EXPECT_FALSE(badWorker.load());
        for (std::size_t i = 0; i < items; ++i) ASSERT_EQ(calls[i].load(), 1) << "item " << i;
      }
    }
  }
}

// A job of one item runs on the calling thread, as worker 0, without
// waiting for any other thread.
TEST(WorkerPool, ForEachOfOneItemRunsOnTheCaller) {
  WorkerPool pool(4);
  for (int job = 0; job < 20; ++job) {
    std::thread::id ranOn;
    std::size_t worker = 99;
    pool.forEach(1, [&](std::size_t w, std::size_t) {
      worker = w;
      ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(worker, 0u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
  }
}

// Jobs of both kinds one after the other on the same threads.
TEST(WorkerPool, RunAndForEachTakeTurns) {
  WorkerPool pool(3);
  for (int job = 0; job < 100; ++job) {
    std::atomic<int> calls{0};
    if (job % 2 == 0) {
      pool.run([&](std::size_t) { calls.fetch_add(1); });
      EXPECT_EQ(calls.load(), 3);
    } else {
      pool.forEach(7, [&](std::size_t, std::size_t) { calls.fetch_add(1); });
      EXPECT_EQ(calls.load(), 7);
    }
  }
}

// Every item is still done when some throw; the lowest item's exception
// leaves, and the pool serves the next job.
TEST(WorkerPool, ForEachRethrowsTheLowestItemsFailure) {
  WorkerPool pool(3);
  std::vector<std::atomic<int>> calls(40);
  try {
    pool.forEach(40, [&](std::size_t, std::size_t item) {
      calls[item].fetch_add(1);
      if (item % 10 == 7) throw std::runtime_error("item " + std::to_string(item));
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "item 7");
  }
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].load(), 1) << "item " << i;
  std::atomic<int> after{0};
  pool.forEach(5, [&](std::size_t, std::size_t) { after.fetch_add(1); });
  EXPECT_EQ(after.load(), 5);
}

// The caller's own work runs on the calling thread beside the items, and
// its exception leaves before an item's, once every item is done.
TEST(WorkerPool, ForEachAlongsideRunsTheCallersWorkOnTheCaller) {
  for (unsigned threads : {1u, 3u}) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    for (std::size_t items : {0u, 1u, 6u}) {
      std::vector<std::atomic<int>> calls(items);
      std::thread::id ranOn;
      pool.forEach(
          items, [&](std::size_t, std::size_t item) { calls[item].fetch_add(1); },
          [&] { ranOn = std::this_thread::get_id(); });
      EXPECT_EQ(ranOn, std::this_thread::get_id());
      for (std::size_t i = 0; i < items; ++i) EXPECT_EQ(calls[i].load(), 1) << "item " << i;
    }
    std::atomic<int> done{0};
    try {
      pool.forEach(
          4,
          [&](std::size_t, std::size_t) {
            done.fetch_add(1);
            throw std::runtime_error("item");
          },
          [] { throw std::runtime_error("alongside"); });
      FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "alongside");
    }
    EXPECT_EQ(done.load(), 4);
  }
}

// Launched tasks run once each, beside jobs posted after them, whatever
// the number of threads (on one, finishLaunched runs them all); the jobs
// lose nothing to them.
TEST(WorkerPool, LaunchedTasksRunOnceBesideLaterJobs) {
  for (unsigned threads : {1u, 2u, 5u}) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    for (std::size_t tasks : {1u, 3u, 12u}) {
      for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> ran(tasks);
        pool.launch(tasks, [&](std::size_t task) { ran[task].fetch_add(1); });
        std::vector<std::atomic<int>> calls(100);
        pool.forEach(100, [&](std::size_t, std::size_t item) { calls[item].fetch_add(1); });
        pool.finishLaunched();
        for (std::size_t t = 0; t < tasks; ++t) ASSERT_EQ(ran[t].load(), 1) << "task " << t;
        for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(calls[i].load(), 1) << "item " << i;
      }
    }
    std::atomic<int> calls{0};
    pool.run([&](std::size_t) { calls.fetch_add(1); });  // every thread is back
    EXPECT_EQ(calls.load(), static_cast<int>(pool.size()));
  }
}

// A task that is still running when the caller finishes is waited for,
// and the lowest failing task's exception leaves finishLaunched.
TEST(WorkerPool, FinishLaunchedWaitsAndRethrows) {
  WorkerPool pool(3);
  std::atomic<bool> slowDone{false};
  pool.launch(3, [&](std::size_t task) {
    if (task == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      slowDone = true;
    }
    if (task >= 1) throw std::runtime_error("task " + std::to_string(task));
  });
  try {
    pool.finishLaunched();
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "task 1");
  }
  EXPECT_TRUE(slowDone.load());
  pool.finishLaunched();  // nothing out: returns at once
  std::atomic<int> after{0};
  pool.forEach(5, [&](std::size_t, std::size_t) { after.fetch_add(1); });
  EXPECT_EQ(after.load(), 5);
}

}  // namespace
}  // namespace varnoke
