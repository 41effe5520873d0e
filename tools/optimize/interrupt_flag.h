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

  // The number of the first of those signals that arrived, 0 for none.
  int signal() const;
};

// The exit status of a run that a signal stopped, by the shell's
// convention: 128 + the signal's number (130 for SIGINT, 143 for SIGTERM,
// 129 for SIGHUP); status as it is when no signal came or the run failed
// otherwise.
int statusAfter(int signal, int status);

}  // namespace varnoke::optimize
