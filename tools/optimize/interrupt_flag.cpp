#include "tools/optimize/interrupt_flag.h"

#include <csignal>

namespace varnoke::optimize {

namespace {

// Lock-free, so that the handler may set it.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// SIGTERM too: mpirun hands Ctrl-C on to the ranks as SIGTERM.
const int stopSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[2];

void onInterrupt(int) { interrupted.store(true); }

}  // namespace

InterruptFlag::InterruptFlag() {
  interrupted.store(false);
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // The handler runs once; the next signal has the default effect.
  action.sa_flags = SA_RESETHAND;
  for (int i = 0; i < 2; ++i) sigaction(stopSignals[i], &action, &previous[i]);
}

InterruptFlag::~InterruptFlag() {
  for (int i = 0; i < 2; ++i) sigaction(stopSignals[i], &previous[i], nullptr);
}

const std::atomic<bool>& InterruptFlag::flag() const { return interrupted; }

}  // namespace varnoke::optimize
