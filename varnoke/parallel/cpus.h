// The CPUs a process may use: what every interface takes when the caller
// names no thread count.
#pragma once

#include <string>

namespace varnoke {

// Threads to use when the caller does not say, the one rule of every
// interface.
//
// Returned (function value):
//   the CPUs this process may run on (its affinity mask, as taskset, a
//   cluster's CPU set or a container set it), and no more than the CPU
//   quota of its control group where one is set (rounded up: a quota of
//   1.5 CPUs gives 2), at least 1; read anew at each call
//
// Out of domain: none; a mask or quota that cannot be read counts as none.
unsigned availableCpus();

// The CPU quota of a process's control group and of every group above it.
//
// Given:
//   cgroupFile   the text of the process's /proc/PID/cgroup
//   cgroupRoot   where the control groups are mounted (/sys/fs/cgroup)
// Returned (function value):
//   the smallest quota found, as whole CPUs rounded up; 0 where none is
//   set. Reads cpu.max of the unified hierarchy ("QUOTA PERIOD" or "max
//   PERIOD") and cpu.cfs_quota_us with cpu.cfs_period_us of the version 1
//   "cpu" controller.
//
// Out of domain: files missing, unreadable or malformed count as no quota.
unsigned cgroupQuotaCpus(const std::string& cgroupFile, const std::string& cgroupRoot);

// Threads for work that runs in lockstep steps of a millisecond or less (an
// optimiser's), where a thread that the system puts aside holds up the
// whole step: on a busy machine, as many as the cores the process can
// expect to get, its fair share of them with cpus threads beside the
// others' runnable ones, ceil(cpus * cpus / (cpus + others)), at least 2
// (two threads still gain on a machine with several runnable threads per
// core) and at most cpus; cpus itself where cpus < 2.
//
// Given:
//   cpus     the CPUs the process may use (availableCpus())
//   others   threads of other processes ready to run on them, >= 0
unsigned lockstepThreads(unsigned cpus, double others);

// The threads of other processes ready to run on this process's CPUs now:
// the system's runnable threads (procs_running of /proc/stat, the median of
// 5 readings 10 ms apart, without the reading thread), in proportion to
// the share of the online CPUs that availableCpus() allows; 0 where
// /proc/stat cannot be read.
double othersRunnable();

// The text of /proc/stat's procs_running line: the count, or -1 where the
// text has none.
long procsRunning(const std::string& statFile);

}  // namespace varnoke
