#include "varnoke/parallel/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace varnoke {

namespace {

constexpr std::uint64_t itemBits = 32;
constexpr std::uint64_t itemMask = (std::uint64_t{1} << itemBits) - 1;

// Claims the next item of the job numbered job (its low 32 bits) from
// claim, or returns false once the job has none left or another job has
// been posted.
bool claimItem(std::atomic<std::uint64_t>& claim, std::uint64_t job, std::size_t items,
               std::size_t& item) {
  std::uint64_t current = claim.load(std::memory_order_relaxed);
  for (;;) {
    if ((current >> itemBits) != (job & itemMask) || (current & itemMask) >= items) return false;
    if (claim.compare_exchange_weak(current, current + 1, std::memory_order_relaxed)) {
      item = static_cast<std::size_t>(current & itemMask);
      return true;
    }
  }
}

}  // namespace

WorkerPool::WorkerPool(unsigned threads) {
  const std::size_t helpers = threads > 1 ? threads - 1 : 0;
  failures_.resize(helpers + 1);
  helpers_.reserve(helpers);
  try {
    for (std::size_t t = 1; t <= helpers; ++t) helpers_.emplace_back([this, t] { serve(t); });
  } catch (...) {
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
    everyWorker_ = &work;
    eachItem_ = nullptr;
    running_ = helpers_.size();
    ++generation_;
    for (std::exception_ptr& failure : failures_) failure = nullptr;
  }
  jobPosted_.notify_all();
  try {
    work(0);
  } catch (...) {
    failures_[0] = std::current_exception();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  jobDone_.wait(lock, [this] { return running_ == 0; });
  everyWorker_ = nullptr;
  for (const std::exception_ptr& failure : failures_) {
    if (failure) std::rethrow_exception(failure);
  }
}

void WorkerPool::forEach(std::size_t items,
                         const std::function<void(std::size_t, std::size_t)>& work) {
  forEach(items, work, nullptr);
}

void WorkerPool::forEach(std::size_t items,
                         const std::function<void(std::size_t, std::size_t)>& work,
                         const std::function<void()>& alongside) {
  if (items == 0) {
    if (alongside) alongside();
    return;
  }
  if (items > itemMask) throw std::length_error("WorkerPool::forEach: too many items");
  std::uint64_t job = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    everyWorker_ = nullptr;
    eachItem_ = &work;
    items_ = items;
    job = ++generation_;
    done_.store(0, std::memory_order_relaxed);
    claim_.store((job & itemMask) << itemBits, std::memory_order_relaxed);
    failedItem_ = items;
    itemFailure_ = nullptr;
  }
  // A helper per item the caller does not start at once; the others sleep
  // on. (One call wakes them all, where each notify_one is a system call.)
  const std::size_t wanted = std::min(alongside ? items : items - 1, helpers_.size());
  if (wanted == helpers_.size()) {
    jobPosted_.notify_all();
  } else {
    for (std::size_t h = 0; h < wanted; ++h) jobPosted_.notify_one();
  }
  std::exception_ptr alongsideFailure;
  if (alongside) {
    try {
      alongside();
    } catch (...) {
      alongsideFailure = std::current_exception();
    }
  }
  serveItems(0, job, items, work);
  awaitItems(items);
  std::unique_lock<std::mutex> lock(mutex_);
  jobDone_.wait(lock, [&] { return done_.load(std::memory_order_acquire) == items; });
  eachItem_ = nullptr;
  if (alongsideFailure) std::rethrow_exception(alongsideFailure);
  if (itemFailure_) std::rethrow_exception(itemFailure_);
}

// The items still out are at most one per thread and short: the caller
// waits for them awake for a while, since once asleep it would take a
// wake-up of tens of microseconds to run again.
void WorkerPool::awaitItems(std::size_t items) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
  while (done_.load(std::memory_order_acquire) != items &&
         std::chrono::steady_clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

void WorkerPool::serveItems(std::size_t worker, std::uint64_t job, std::size_t items,
                            const std::function<void(std::size_t, std::size_t)>& work) {
  std::size_t item = 0;
  while (claimItem(claim_, job, items, item)) {
    try {
      work(worker, item);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (item < failedItem_) {
        failedItem_ = item;
        itemFailure_ = std::current_exception();
      }
    }
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == items) {
      std::lock_guard<std::mutex> lock(mutex_);
      jobDone_.notify_one();
    }
  }
}

void WorkerPool::serve(std::size_t worker) {
  std::uint64_t served = 0;
  for (;;) {
    const std::function<void(std::size_t)>* everyWorker;
    const std::function<void(std::size_t, std::size_t)>* eachItem;
    std::size_t items;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      jobPosted_.wait(lock, [&] { return stopping_ || generation_ != served; });
      if (stopping_) return;
      served = generation_;
      everyWorker = everyWorker_;
      eachItem = eachItem_;
      items = items_;
    }
    if (eachItem != nullptr) {
      // The job is alive while one of its items is not done, and this
      // thread touches it only through an item it has claimed.
      serveItems(worker, served, items, *eachItem);
      continue;
    }
    if (everyWorker == nullptr) continue;  // a job of forEach that ended before this woke
    std::exception_ptr failure;
    try {
      (*everyWorker)(worker);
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
