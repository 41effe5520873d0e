#include "varnoke/parallel/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace varnoke {

namespace {

constexpr std::uint64_t itemBits = 32;
constexpr std::uint64_t itemMask = (std::uint64_t{1} << itemBits) - 1;

// How long a thread that has run out of work watches for more before it
// sleeps: longer than the gaps between the jobs of an optimiser's step
// (its serial part, tens of microseconds), short enough that a pool
// between batches gives its cores back at once.
constexpr auto idleSpin = std::chrono::microseconds(200);

void pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Calls done() until it returns true or idleSpin has passed; returns its
// last answer. The clock is read every 64 calls only. Between calls the
// thread gives its core to any other thread that is ready to run there
// (another pool's, another program's), so that watching costs only cores
// that would idle.
template <class Done>
bool spinUntil(const Done& done) {
  const auto until = std::chrono::steady_clock::now() + idleSpin;
  for (unsigned k = 1;; ++k) {
    if (done()) return true;
    if (k % 64 == 0 && std::chrono::steady_clock::now() >= until) return false;
    if (k % 8 == 0) {
      std::this_thread::yield();
    } else {
      pause();
    }
  }
}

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
    stopping_.store(true);
  }
  jobPosted_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

// Publishes a job under the sequence lock and wakes up to `wanted` helpers
// that sleep; those still watching take it up by themselves.
void WorkerPool::post(Kind kind, const EveryWorker* everyWorker, const EachItem* eachItem,
                      std::size_t items, std::size_t wanted) {
  const std::uint64_t job = ++generation_;
  posted_.store(2 * job - 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  kind_.store(kind, std::memory_order_relaxed);
  everyWorker_.store(everyWorker, std::memory_order_relaxed);
  eachItem_.store(eachItem, std::memory_order_relaxed);
  items_.store(items, std::memory_order_relaxed);
  launchJob_.store(launchedJob_, std::memory_order_relaxed);
  launchCount_.store(launchedCount_, std::memory_order_relaxed);
  posted_.store(2 * job);  // sequentially consistent, against sleepers_ in awaitJob
  if (wanted == 0 || sleepers_.load() == 0) return;
  { std::lock_guard<std::mutex> lock(mutex_); }  // a helper going to sleep has gone
  // One call wakes them all, where each notify_one is a system call.
  if (wanted >= helpers_.size()) {
    jobPosted_.notify_all();
  } else {
    for (std::size_t h = 0; h < wanted; ++h) jobPosted_.notify_one();
  }
}

// The job after `served` if it has been posted whole.
bool WorkerPool::readJob(std::uint64_t served, Job& job) const {
  // Sequentially consistent, against sleepers_ in post.
  const std::uint64_t first = posted_.load();
  if (first % 2 != 0 || first / 2 == served) return false;
  job.number = first / 2;
  job.kind = kind_.load(std::memory_order_relaxed);
  job.everyWorker = everyWorker_.load(std::memory_order_relaxed);
  job.eachItem = eachItem_.load(std::memory_order_relaxed);
  job.items = items_.load(std::memory_order_relaxed);
  job.launchJob = launchJob_.load(std::memory_order_relaxed);
  job.launchCount = launchCount_.load(std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_acquire);
  return posted_.load(std::memory_order_relaxed) == first;
}

// Watches for the next job, then sleeps until one is posted; false when
// the pool stops.
bool WorkerPool::awaitJob(std::uint64_t served, Job& job) {
  if (spinUntil(
          [&] { return stopping_.load(std::memory_order_relaxed) || readJob(served, job); })) {
    return !stopping_.load();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  sleepers_.fetch_add(1);
  jobPosted_.wait(lock, [&] { return stopping_.load() || readJob(served, job); });
  sleepers_.fetch_sub(1);
  return !stopping_.load();
}

void WorkerPool::run(const std::function<void(std::size_t)>& work) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = helpers_.size();
    for (std::exception_ptr& failure : failures_) failure = nullptr;
  }
  post(Kind::everyWorker, &work, nullptr, 0, helpers_.size());
  try {
    work(0);
  } catch (...) {
    failures_[0] = std::current_exception();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  jobDone_.wait(lock, [this] { return running_ == 0; });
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
  // Without work of its own the caller takes the first item before any
  // helper can: a job of one item needs no helper at all.
  const std::size_t callersItems = alongside ? 0 : 1;
  const std::uint64_t job = generation_ + 1;
  done_.store(0, std::memory_order_relaxed);
  claim_.store(((job & itemMask) << itemBits) + callersItems, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failedItem_ = items;
    itemFailure_ = nullptr;
  }
  // A helper per item the caller does not start at once.
  if (items > callersItems) {
    post(Kind::eachItem, nullptr, &work, items, std::min(items - callersItems, helpers_.size()));
  }
  std::exception_ptr alongsideFailure;
  if (alongside) {
    try {
      alongside();
    } catch (...) {
      alongsideFailure = std::current_exception();
    }
  } else {
    serveItem(0, 0, items, work);
  }
  serveItems(0, job, items, work);
  awaitItems(items);
  std::unique_lock<std::mutex> lock(mutex_);
  jobDone_.wait(lock, [&] { return done_.load(std::memory_order_acquire) == items; });
  if (alongsideFailure) std::rethrow_exception(alongsideFailure);
  if (itemFailure_) std::rethrow_exception(itemFailure_);
}

// The items still out are at most one per thread and short: the caller
// waits for them awake for a while, since once asleep it would take a
// wake-up of tens of microseconds to run again.
void WorkerPool::awaitItems(std::size_t items) {
  spinUntil([&] { return done_.load(std::memory_order_acquire) == items; });
}

void WorkerPool::serveItems(std::size_t worker, std::uint64_t job, std::size_t items,
                            const EachItem& work) {
  std::size_t item = 0;
  while (claimItem(claim_, job, items, item)) serveItem(worker, item, items, work);
}

void WorkerPool::serveItem(std::size_t worker, std::size_t item, std::size_t items,
                           const EachItem& work) {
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

void WorkerPool::launch(std::size_t count, std::function<void(std::size_t)> task) {
  if (count == 0) return;
  if (count > itemMask) throw std::length_error("WorkerPool::launch: too many tasks");
  launched_ = std::move(task);
  launchedCount_ = count;
  launchedJob_ = generation_ + 1;
  launchDone_.store(0, std::memory_order_relaxed);
  launchClaim_.store((launchedJob_ & itemMask) << itemBits, std::memory_order_relaxed);
  failedTask_ = count;
  taskFailure_ = nullptr;
  post(Kind::launched, nullptr, nullptr, count, std::min(count, helpers_.size()));
}

void WorkerPool::serveLaunched(std::uint64_t job, std::size_t count) {
  std::size_t task = 0;
  while (claimItem(launchClaim_, job, count, task)) {
    try {
      launched_(task);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (task < failedTask_) {
        failedTask_ = task;
        taskFailure_ = std::current_exception();
      }
    }
    if (launchDone_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
      std::lock_guard<std::mutex> lock(mutex_);
      jobDone_.notify_one();
    }
  }
}

void WorkerPool::finishLaunched() {
  const std::size_t count = launchedCount_;
  if (count == 0) return;
  serveLaunched(launchedJob_, count);
  const auto finished = [&] { return launchDone_.load(std::memory_order_acquire) == count; };
  if (!spinUntil(finished)) {
    std::unique_lock<std::mutex> lock(mutex_);
    jobDone_.wait(lock, finished);
  }
  launchedCount_ = 0;
  launched_ = nullptr;
  if (taskFailure_) std::rethrow_exception(taskFailure_);
}

void WorkerPool::serve(std::size_t worker) {
  Job job{};
  while (awaitJob(job.number, job)) {
    if (job.launchCount != 0) serveLaunched(job.launchJob, job.launchCount);
    if (job.kind == Kind::launched) continue;
    if (job.kind == Kind::eachItem) {
      // The job is alive while one of its items is not done, and this
      // thread touches it only through an item it has claimed.
      serveItems(worker, job.number, job.items, *job.eachItem);
      continue;
    }
    std::exception_ptr failure;
    try {
      (*job.everyWorker)(worker);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    failures_[worker] = failure;
    if (--running_ == 0) jobDone_.notify_one();
  }
}

}  // namespace varnoke
