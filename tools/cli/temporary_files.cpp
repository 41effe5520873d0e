#include "tools/cli/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace varnoke::cli {

namespace {

// The temporaries to remove on a signal: a fixed table, so that the handler
// reads it without locks or allocation. A temporary beyond its size is not
// removed on a signal (the next write of its file removes it).
constexpr int slotCount = 64;
std::atomic<char*> slots[slotCount];
static_assert(std::atomic<char*>::is_always_lock_free);

const int cleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void removeAndEnd(int signal) {
  for (std::atomic<char*>& slot : slots) {
    const char* path = slot.load();
    if (path != nullptr) unlink(path);
  }
  // The signal's own effect: the process ends as it would have.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Takes the signals whose action is the default one; a handler of the
// caller's (the optimiser's interrupt flag, a host's) or an ignored signal
// stays as it is.
void takeDefaultSignals() {
  for (int signal : cleanedSignals) {
    struct sigaction current = {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action = {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    for (int other : cleanedSignals) sigaddset(&action.sa_mask, other);
    sigaction(signal, &action, nullptr);
  }
}

void remember(const std::string& path) {
  char* copy = strdup(path.c_str());
  if (copy == nullptr) return;
  for (std::atomic<char*>& slot : slots) {
    char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, copy)) return;
  }
  std::free(copy);
}

// This host's name, as it appears in a temporary's name.
std::string hostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "host";
  for (char* c = name; *c != '\0'; ++c) {
    if (*c == '/') *c = '_';
  }
  return name;
}

constexpr int randomLength = 6;

std::string randomSuffix() {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[randomLength];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy yet: the clock, which O_EXCL makes good enough.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long mixed = static_cast<unsigned long>(now.tv_nsec) * 2654435761UL;
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mixed);
      mixed = mixed * 6364136223846793005UL + 1442695040888963407UL;
    }
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += alphabet[b % (sizeof alphabet - 1)];
  return suffix;
}

// The folder of a path and its last component.
void splitPath(const std::string& path, std::string& folder, std::string& base) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    base = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool isRandomSuffix(const std::string& text) {
  if (text.size() != randomLength) return false;
  for (char c : text) {
    const bool alphanumeric =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alphanumeric) return false;
  }
  return true;
}

// Whether an entry's name is a temporary of base left by a process of
// host that no longer runs.
bool isStale(const std::string& entry, const std::string& base, const std::string& host) {
  const std::string prefix = base + ".tmp-";
  if (entry.compare(0, prefix.size(), prefix) != 0) return false;
  // HOST-PID-XXXXXX, read from the end: a host name may hold '-'.
  const std::string rest = entry.substr(prefix.size());
  const std::size_t last = rest.rfind('-');
  if (last == std::string::npos || last == 0) return false;
  const std::size_t middle = rest.rfind('-', last - 1);
  if (middle == std::string::npos) return false;
  const std::string pidText = rest.substr(middle + 1, last - middle - 1);
  if (rest.substr(0, middle) != host || !allDigits(pidText) || pidText.size() > 9 ||
      !isRandomSuffix(rest.substr(last + 1))) {
    return false;
  }
  const pid_t pid = static_cast<pid_t>(std::atol(pidText.c_str()));
  if (pid <= 0 || pid == getpid()) return false;
  return kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

void removeStaleTemporaries(const std::string& target) {
  std::string folder, base;
  splitPath(target, folder, base);
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return;
  const std::string host = hostName();
  while (const dirent* entry = readdir(directory)) {
    if (isStale(entry->d_name, base, host)) unlinkat(dirfd(directory), entry->d_name, 0);
  }
  closedir(directory);
}

int createTemporary(const std::string& target, std::string& path) {
  removeStaleTemporaries(target);
  takeDefaultSignals();
  const std::string stem = target + ".tmp-" + hostName() + '-' + std::to_string(getpid()) + '-';
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = stem + randomSuffix();
    // Known to the handler before it exists: no signal leaves it behind.
    remember(path);
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0) return descriptor;
    const int error = errno;
    forgetTemporary(path);
    errno = error;
    if (error != EEXIST) break;
  }
  path.clear();
  return -1;
}

void forgetTemporary(const std::string& path) {
  for (std::atomic<char*>& slot : slots) {
    char* held = slot.load();
    if (held != nullptr && path == held && slot.compare_exchange_strong(held, nullptr)) {
      std::free(held);
      return;
    }
  }
}

}  // namespace varnoke::cli
