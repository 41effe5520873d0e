#include "tools/eval/parallel_shares.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace varnoke::eval {

namespace {

// Joins every started thread on the way out, also when starting a later
// one or the caller's own share throws.
class JoinAll {
 public:
  explicit JoinAll(std::vector<std::thread>& threads) : threads_(threads) {}
  ~JoinAll() {
    for (std::thread& thread : threads_) thread.join();
  }
  JoinAll(const JoinAll&) = delete;
  JoinAll& operator=(const JoinAll&) = delete;

 private:
  std::vector<std::thread>& threads_;
};

}  // namespace

void forEachShare(std::size_t count, unsigned threads, std::size_t minShare,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
  const std::size_t worthwhile =
      std::max<std::size_t>(1, count / std::max<std::size_t>(1, minShare));
  const std::size_t shares = std::max<std::size_t>(1, std::min<std::size_t>(threads, worthwhile));
  const auto shareBegin = [&](std::size_t s) {
    return count / shares * s + std::min(s, count % shares);
  };

  // An exception must not leave a thread (that ends the process), so each
  // helper's is kept for the caller.
  std::vector<std::exception_ptr> failures(shares);
  std::vector<std::thread> helpers;
  helpers.reserve(shares - 1);
  {
    JoinAll joinHelpers(helpers);
    for (std::size_t s = 1; s < shares; ++s) {
      helpers.emplace_back([&, s] {
        try {
          work(shareBegin(s), shareBegin(s + 1));
        } catch (...) {
          failures[s] = std::current_exception();
        }
      });
    }
    try {
      work(shareBegin(0), shareBegin(1));
    } catch (...) {
      failures[0] = std::current_exception();
    }
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace varnoke::eval
