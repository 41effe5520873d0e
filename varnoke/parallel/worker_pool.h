#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace varnoke {

// Threads that stay alive between jobs, for callers that run many short
// parallel jobs (an optimiser's steps of a few milliseconds), where
// starting and joining threads for every job would cost a good part of it.
// One job at a time: run is not to be called from two threads at once, nor
// from inside a job.
class WorkerPool {
 public:
  // Starts threads - 1 threads (none for 0 or 1); the caller of run is the
  // first worker. Starting a thread may throw std::system_error; threads
  // already started are joined before the exception leaves.
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Number of workers, the calling thread included: at least 1.
  std::size_t size() const { return helpers_.size() + 1; }

  // Runs work(0) on the calling thread and work(1) to work(size() - 1) on
  // the pool's threads, and returns once all of them have returned. An
  // exception from any call is rethrown here once all have returned (that
  // of the lowest index if several throw).
  void run(const std::function<void(std::size_t worker)>& work);

 private:
  void serve(std::size_t worker);
  void stopHelpers();

  std::mutex mutex_;
  std::condition_variable jobPosted_;
  std::condition_variable jobDone_;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::uint64_t generation_ = 0;  // counts the jobs posted
  std::size_t running_ = 0;       // helpers still on the current job
  bool stopping_ = false;
  std::vector<std::exception_ptr> failures_;
  std::vector<std::thread> helpers_;
};

}  // namespace varnoke
