#include "tools/cli/thread_count.h"

namespace varnoke::cli {

bool readThreadCount(const std::string& text, unsigned& threads) {
  if (text.empty()) return false;
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > maxThreads) return false;
  }
  if (value == 0) return false;
  threads = static_cast<unsigned>(value);
  return true;
}

std::string threadCountRule() {
  return "a whole number of threads from 1 to " + std::to_string(maxThreads);
}

}  // namespace varnoke::cli
