/*
 * Holds a command's thread count to 1 through maxThreads, with the same limit in the reading and
 * in the message.
 */
#include "tools/cli/thread_count.h"

#include <cstdint>

#include "tools/cli/checked_option.h"

namespace varnoke::cli {

bool readThreadCount(const std::string& text, unsigned& threads) {
  std::uint64_t count = 0;
  if (!readCount(text, 1, maxThreads, count)) return false;
  // Fits in unsigned: readCount was given maxThreads as its upper bound.
  threads = static_cast<unsigned>(count);
  return true;
}

std::string threadCountRule() {
  return "a whole number of threads from 1 to " + std::to_string(maxThreads);
}

}  // namespace varnoke::cli
