// Work run on threads of its own, started and joined in one call. How many
// threads a process may use: varnoke/parallel/cpus.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace varnoke {

// Runs work(0) on the calling thread and work(1) to work(threads - 1) on
// threads of their own, and returns once all of them have ended.
//
// Given:
//   threads   number of calls, >= 1
//   work      called once with each index; the calls run concurrently
//
// Every thread started is joined before this returns or throws. An
// exception from work(0) leaves as it is; one from another call is carried
// to the calling thread, since leaving a thread would end the process, and
// rethrown there (that of the lowest index if several throw). Starting a
// thread may throw std::system_error.
template <typename Work>
void runOnThreads(std::size_t threads, const Work& work) {
  std::vector<std::exception_ptr> failures(threads - 1);
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  {
    // Joins also when starting a later thread or work(0) throws.
    struct JoinAll {
      std::vector<std::thread>& threads;
      ~JoinAll() {
        for (std::thread& thread : threads) thread.join();
      }
    } joinHelpers{helpers};
    for (std::size_t t = 1; t < threads; ++t) {
      helpers.emplace_back([&work, &failures, t] {
        try {
          work(t);
        } catch (...) {
          failures[t - 1] = std::current_exception();
        }
      });
    }
    work(0);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// Runs work over the items [0, count), split into contiguous shares of
// about equal size, one share per thread; the calling thread takes the
// first share.
//
// Given:
//   count     number of items, may be 0
//   threads   threads to use, >= 1; fewer when shares would fall below
//             minShare items
//   minShare  fewest items that make a share worth a thread of its own
//   work      called once per share with its items [begin, end); the calls
//             run concurrently, so each may write only its own items
//
// Every thread started is joined before this returns or throws. An
// exception that a share throws is rethrown here (that of the earliest
// share if several do); thread creation may throw std::system_error.
template <typename Work>
void forEachShare(std::size_t count, unsigned threads, std::size_t minShare, const Work& work) {
  const std::size_t worthwhile =
      std::max<std::size_t>(1, count / std::max<std::size_t>(1, minShare));
  const std::size_t shares = std::max<std::size_t>(1, std::min<std::size_t>(threads, worthwhile));
  const auto shareBegin = [&](std::size_t s) {
    return count / shares * s + std::min(s, count % shares);
  };
  runOnThreads(shares, [&](std::size_t s) { work(shareBegin(s), shareBegin(s + 1)); });
}

}  // namespace varnoke
