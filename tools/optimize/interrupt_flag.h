#pragma once

#include <atomic>

namespace varnoke::optimize {

// While an object of this class lives, SIGINT or SIGTERM sets flag()
// instead of ending the process; a second such signal ends it as usual. The handler in place
// before comes back when the object goes.
class InterruptFlag {
 public:
  InterruptFlag();
  ~InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  const std::atomic<bool>& flag() const;
};

}  // namespace varnoke::optimize
