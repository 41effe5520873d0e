#pragma once

#include <atomic>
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
// parallel jobs (an optimiser's steps of a fraction of a millisecond),
// where starting and joining threads for every job would cost a good part
// of it. A thread that has finished a job watches for the next one for a
// while (idleSpin) before it goes to sleep, since waking a thread takes
// tens of microseconds, as long as a short job itself. One job at a time:
// neither run nor forEach is to be called from two threads at once, nor
// from inside a job.
class WorkerPool {
 public:
  // Starts threads - 1 threads (none for 0 or 1); the caller of a job is
  // the first worker. Starting a thread may throw std::system_error;
  // threads already started are joined before the exception leaves.
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Number of workers, the calling thread included: at least 1.
  std::size_t size() const { return helpers_.size() + 1; }

  // Runs work(0) on the calling thread and work(1) to work(size() - 1) on
  // the pool's threads, and returns once all of them have returned: for
  // work that every thread must do (setting up its own workspace). An
  // exception from any call is rethrown here once all have returned (that
  // of the lowest index if several throw).
  void run(const std::function<void(std::size_t worker)>& work);

  // Calls work(worker, item) once for each item of [0, items), on the
  // calling thread (worker 0) and on as many of the pool's threads as
  // there are items beyond the first, each thread claiming the next item
  // as it becomes free; returns once every item is done. The caller starts
  // at once, on item 0, and waits for no thread that has not claimed an item yet, so a
  // thread that the system runs late (a busy machine) delays nothing but
  // the item it holds. Which worker does which item varies from call to
  // call: work may depend on worker only for its scratch space. An
  // exception from any item is rethrown once all are done (that of the
  // lowest item if several throw). items must be below 2^32.
  void forEach(std::size_t items,
               const std::function<void(std::size_t worker, std::size_t item)>& work);

  // Starts task(0) to task(count - 1) on the pool's threads and returns at
  // once: for work that may run beside the jobs the caller posts next. A
  // thread on a task sits out the jobs posted meanwhile and then joins the
  // one going on, so that the tasks cost those jobs a thread's time and
  // nothing more. finishLaunched() runs on the calling thread the tasks
  // that no thread has taken, waits for the others and rethrows the
  // exception of the lowest task that threw; it must come before the next
  // launch, before run() and before the pool is destroyed. The pool keeps a
  // copy of task.
  void launch(std::size_t count, std::function<void(std::size_t task)> task);
  void finishLaunched();

  // As forEach, but the calling thread first runs alongside() on its own
  // while the pool's threads start on the items (as many threads as there
  // are items), and then joins them: for work that must stay on the
  // calling thread, overlapped with the items. An exception from
  // alongside() leaves before any from an item, once all items are done.
  void forEach(std::size_t items,
               const std::function<void(std::size_t worker, std::size_t item)>& work,
               const std::function<void()>& alongside);

 private:
  using EachItem = std::function<void(std::size_t, std::size_t)>;
  using EveryWorker = std::function<void(std::size_t)>;
  enum class Kind { everyWorker, eachItem, launched };
  struct Job {
    std::uint64_t number;
    Kind kind;
    const EveryWorker* everyWorker;  // of run
    const EachItem* eachItem;        // of forEach
    std::size_t items;               // of forEach and launch
    // The tasks launched and not yet finished with (count 0: none), which
    // a thread takes first whatever the job.
    std::uint64_t launchJob;
    std::size_t launchCount;
  };

  void post(Kind kind, const EveryWorker* everyWorker, const EachItem* eachItem, std::size_t items,
            std::size_t wanted);
  void serveLaunched(std::uint64_t job, std::size_t count);
  bool awaitJob(std::uint64_t served, Job& job);
  bool readJob(std::uint64_t served, Job& job) const;
  void serve(std::size_t worker);
  void awaitItems(std::size_t items);
  void serveItems(std::size_t worker, std::uint64_t job, std::size_t items, const EachItem& work);
  void serveItem(std::size_t worker, std::size_t item, std::size_t items, const EachItem& work);
  void stopHelpers();

  std::mutex mutex_;
  std::condition_variable jobPosted_;
  std::condition_variable jobDone_;
  std::uint64_t generation_ = 0;  // counts the jobs posted (the caller's alone)
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> sleepers_{0};  // helpers asleep on jobPosted_

  // The job posted, read by the helpers without a lock: posted_ is twice
  // the job's number once its fields below are written, odd while they are
  // being written (a sequence lock), so that a helper never takes the
  // fields of one job for those of another.
  std::atomic<std::uint64_t> posted_{0};
  std::atomic<Kind> kind_{Kind::eachItem};
  std::atomic<const EveryWorker*> everyWorker_{nullptr};
  std::atomic<const EachItem*> eachItem_{nullptr};
  std::atomic<std::size_t> items_{0};
  std::atomic<std::uint64_t> launchJob_{0};
  std::atomic<std::size_t> launchCount_{0};

  // A job of run: every helper takes part.
  std::size_t running_ = 0;  // helpers still on it, under mutex_
  std::vector<std::exception_ptr> failures_;

  // A job of forEach: the job's number in the high 32 bits and the next
  // item in the low 32 bits, so that a thread late for one job never
  // claims an item of the next.
  std::atomic<std::uint64_t> claim_{0};
  std::atomic<std::size_t> done_{0};
  std::size_t failedItem_ = 0;
  std::exception_ptr itemFailure_;

  // The tasks of launch, claimed as forEach's items are.
  std::function<void(std::size_t)> launched_;
  std::size_t launchedCount_ = 0;  // 0: none out (the caller's)
  std::uint64_t launchedJob_ = 0;
  std::atomic<std::uint64_t> launchClaim_{0};
  std::atomic<std::size_t> launchDone_{0};
  std::size_t failedTask_ = 0;
  std::exception_ptr taskFailure_;

  std::vector<std::thread> helpers_;
};

}  // namespace varnoke
