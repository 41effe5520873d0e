#include "varnoke/parallel/cpus.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace varnoke {

namespace {

// Whole CPUs that a quota of quota microseconds per period allows, rounded
// up; 0 for no quota (negative, zero or unreadable values).
unsigned quotaCpus(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return 0;
  return static_cast<unsigned>((quota + period - 1) / period);
}

// The smaller of two limits where 0 means none.
unsigned tighter(unsigned a, unsigned b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return std::min(a, b);
}

unsigned unifiedQuota(const std::string& folder) {
  std::ifstream in(folder + "/cpu.max");
  std::string quota;
  long long period = 0;
  if (!(in >> quota >> period) || quota == "max") return 0;
  try {
    return quotaCpus(std::stoll(quota), period);
  } catch (const std::exception&) {
    return 0;
  }
}

unsigned version1Quota(const std::string& folder) {
  std::ifstream quotaFile(folder + "/cpu.cfs_quota_us");
  std::ifstream periodFile(folder + "/cpu.cfs_period_us");
  long long quota = 0;
  long long period = 0;
  if (!(quotaFile >> quota) || !(periodFile >> period)) return 0;
  return quotaCpus(quota, period);
}

// The quota of folder and of every folder above it up to the mount point
// root: a quota set on a parent group limits its children too.
template <typename ReadQuota>
unsigned quotaUpTo(const std::string& root, std::string path, const ReadQuota& readQuota) {
  unsigned limit = 0;
  for (;;) {
    limit = tighter(limit, readQuota(root + path));
    if (path.empty() || path == "/") return limit;
    path.erase(path.find_last_of('/'));
  }
}

// Whether the comma-separated controller list names controller.
bool names(const std::string& list, const std::string& controller) {
  std::istringstream in(list);
  std::string name;
  while (std::getline(in, name, ',')) {
    if (name == controller) return true;
  }
  return false;
}

}  // namespace

unsigned cgroupQuotaCpus(const std::string& cgroupFile, const std::string& cgroupRoot) {
  // Lines "ID:CONTROLLERS:PATH"; the unified hierarchy's has ID 0 and no
  // controllers.
  std::istringstream lines(cgroupFile);
  std::string line;
  unsigned limit = 0;
  while (std::getline(lines, line)) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      limit = tighter(limit, quotaUpTo(cgroupRoot, path, unifiedQuota));
      limit = tighter(limit, quotaUpTo(cgroupRoot + "/unified", path, unifiedQuota));
    } else if (names(controllers, "cpu")) {
      // Mounted as cpu, or together with cpuacct under either order's name.
      for (const char* mount : {"/cpu", "/cpu,cpuacct", "/cpuacct,cpu"}) {
        limit = tighter(limit, quotaUpTo(cgroupRoot + mount, path, version1Quota));
      }
    }
  }
  return limit;
}

unsigned availableCpus() {
  unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
    cpus = std::max(1, CPU_COUNT(&mask));
  }
  std::ifstream in("/proc/self/cgroup");
  std::stringstream text;
  text << in.rdbuf();
  return tighter(cpus, cgroupQuotaCpus(text.str(), "/sys/fs/cgroup"));
}

unsigned lockstepThreads(unsigned cpus, double others) {
  if (cpus < 2) return cpus;
  const double c = static_cast<double>(cpus);
  const double share = std::ceil(c * c / (c + std::max(0.0, others)));
  return static_cast<unsigned>(std::clamp(share, 2.0, c));
}

long procsRunning(const std::string& statFile) {
  std::istringstream lines(statFile);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name;
    long count = 0;
    if (words >> name && name == "procs_running" && words >> count) return count;
  }
  return -1;
}

double othersRunnable() {
  std::vector<long> readings;
  for (int k = 0; k < 5; ++k) {
    if (k > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in("/proc/stat");
    std::stringstream text;
    text << in.rdbuf();
    const long running = procsRunning(text.str());
    if (running < 0) return 0.0;
    readings.push_back(running);
  }
  std::sort(readings.begin(), readings.end());
  const double online = std::max(1u, std::thread::hardware_concurrency());
  const double others = static_cast<double>(std::max(0L, readings[2] - 1));
  return others * std::min(1.0, availableCpus() / online);
}

}  // namespace varnoke
