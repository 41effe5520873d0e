#pragma once

#include <cstddef>
#include <functional>

namespace varnoke::eval {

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
void forEachShare(std::size_t count, unsigned threads, std::size_t minShare,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace varnoke::eval
