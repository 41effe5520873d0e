#include "tools/optimize/interrupt_flag.h"

#include <csignal>
#include <cstddef>
#include <iterator>

namespace varnoke::optimize {

namespace {

// Lock-free, so that the handler may set them.
std::atomic<bool> interrupted{false};
std::atomic<int> firstSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

// SIGTERM too: mpirun hands Ctrl-C on to the ranks as SIGTERM. SIGHUP: a
// closed terminal or a dropped connection must not lose the result.
const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(stopSignals)];

void onInterrupt(int signal) {
  int none = 0;
  firstSignal.compare_exchange_strong(none, signal);
  interrupted.store(true);
}

}  // namespace

InterruptFlag::InterruptFlag() {
  interrupted.store(false);
  firstSignal.store(0);
  for (std::size_t i = 0; i < std::size(stopSignals); ++i) {
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // The handler runs once; the next signal has the default effect. Not so
    // for a hang-up, which often comes twice (from the terminal and from
    // the shell that loses it) and is nobody's second request.
    action.sa_flags = stopSignals[i] == SIGHUP ? 0 : SA_RESETHAND;
    sigaction(stopSignals[i], &action, &previous[i]);
  }
}

InterruptFlag::~InterruptFlag() {
  for (std::size_t i = 0; i < std::size(stopSignals); ++i) {
    sigaction(stopSignals[i], &previous[i], nullptr);
  }
}

const std::atomic<bool>& InterruptFlag::flag() const { return interrupted; }

int InterruptFlag::signal() const { return firstSignal.load(); }

int statusAfter(int signal, int status) {
  return signal != 0 && status == 0 ? 128 + signal : status;
}

}  // namespace varnoke::optimize
