// The CPUs a process may use: what every interface takes when the caller
// names no thread count.
#pragma once

#include <string>

namespace varnoke {

// Threads to use when the caller does not say, the one rule of every
// interface: the CPUs this process may run on (its affinity mask, as
// taskset, a cluster's CPU set or a container set it), and no more than the
// CPU quota of its control group where one is set (rounded up: a quota of
// 1.5 CPUs gives 2), at least 1. Read anew at each call.
unsigned availableCpus();

// The CPU quota of a process's control group and of every group above it,
// as whole CPUs rounded up; 0 where none is set.
//
// Given:
//   cgroupFile   the text of the process's /proc/PID/cgroup
//   cgroupRoot   where the control groups are mounted (/sys/fs/cgroup)
//
// Reads cpu.max of the unified hierarchy ("QUOTA PERIOD" or "max PERIOD")
// and cpu.cfs_quota_us with cpu.cfs_period_us of the version 1 "cpu"
// controller; the smallest quota found counts. Files missing or unreadable
// count as no quota.
unsigned cgroupQuotaCpus(const std::string& cgroupFile, const std::string& cgroupRoot);

}  // namespace varnoke
