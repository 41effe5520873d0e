/*
 * Hands one job at a time to threads that wait between jobs. run publishes a pointer to the job
 * and a new generation under the mutex, wakes the helpers, does index 0 itself and sleeps until
 * the last helper has counted running_ down to 0. Each helper remembers the generation it served
 * last, so it takes a job once, even if it reaches its wait after the notification.
 */
#include "varnoke/parallel/worker_pool.h"

namespace varnoke {

WorkerPool::WorkerPool(unsigned threads) {
  const std::size_t helpers = threads > 1 ? threads - 1 : 0;
  failures_.resize(helpers + 1);
  helpers_.reserve(helpers);
  try {
    for (std::size_t t = 1; t <= helpers; ++t) helpers_.emplace_back([this, t] { serve(t); });
  } catch (...) {
    // A constructor that throws gets no destructor call, and destroying a joinable std::thread
    // ends the process.
    stopHelpers();
    throw;
  }
}

WorkerPool::~WorkerPool() { stopHelpers(); }

void WorkerPool::stopHelpers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  jobPosted_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void WorkerPool::run(const std::function<void(std::size_t)>& work) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &work;
    running_ = helpers_.size();
    ++generation_;
    for (std::exception_ptr& failure : failures_) failure = nullptr;
  }
  jobPosted_.notify_all();
  try {
    work(0);
  } catch (...) {
    // Kept until the helpers are done, since they still use work through job_.
    failures_[0] = std::current_exception();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  jobDone_.wait(lock, [this] { return running_ == 0; });
  job_ = nullptr;
  for (const std::exception_ptr& failure : failures_) {
    if (failure) std::rethrow_exception(failure);
  }
}

void WorkerPool::serve(std::size_t worker) {
  std::uint64_t served = 0;
  for (;;) {
    const std::function<void(std::size_t)>* job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      jobPosted_.wait(lock, [&] { return stopping_ || generation_ != served; });
      if (stopping_) return;
      served = generation_;
      job = job_;
    }
    std::exception_ptr failure;
    try {
      (*job)(worker);
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      failures_[worker] = failure;
      if (--running_ == 0) jobDone_.notify_one();
    }
  }
}

}  // namespace varnoke
