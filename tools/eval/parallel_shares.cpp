/*
 * Cuts a range of items into contiguous shares and runs each through runOnThreads.
 */
#include "tools/eval/parallel_shares.h"

#include <algorithm>

#include "batch/threads.h"

namespace varnoke::eval {

void forEachShare(std::size_t count, unsigned threads, std::size_t minShare,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
  const std::size_t worthwhile =
      std::max<std::size_t>(1, count / std::max<std::size_t>(1, minShare));
  const std::size_t shares = std::max<std::size_t>(1, std::min<std::size_t>(threads, worthwhile));
  const auto shareBegin = [&](std::size_t s) {
    // The first count % shares shares take one extra item: 10 items in 4 shares begin at 0, 3, 6
    // and 8.
    return count / shares * s + std::min(s, count % shares);
  };
  runOnThreads(shares, [&](std::size_t s) { work(shareBegin(s), shareBegin(s + 1)); });
}

}  // namespace varnoke::eval
