#include "tools/optimize/interrupt_flag.h"

#include <csignal>

namespace varnoke::optimize {

namespace {

// Lock-free, so that the handler may set it.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction previous;

void onInterrupt(int) { interrupted.store(true); }

}  // namespace

InterruptFlag::InterruptFlag() {
  interrupted.store(false);
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // The handler runs once; the next SIGINT has the default effect.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, &previous);
}

InterruptFlag::~InterruptFlag() { sigaction(SIGINT, &previous, nullptr); }

const std::atomic<bool>& InterruptFlag::flag() const { return interrupted; }

}  // namespace varnoke::optimize
