#pragma once

#include <atomic>

namespace varnoke::optimize {

// While an object of this class lives, SIGINT, SIGTERM or SIGHUP sets
// flag() instead of ending the process; a second SIGINT or SIGTERM ends it
// as usual, a second SIGHUP does nothing more. The handlers in place before
// come back when the object goes.
class InterruptFlag {
 public:
  InterruptFlag();
  ~InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  const std::atomic<bool>& flag() const;
};

}  // namespace varnoke::optimize
