#pragma once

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

}  // namespace varnoke
