#pragma once

// What code under test reports through the Lambert solver's sink.

#include <string>

#include "varnoke/transfer/lambert_report.h"

namespace varnoke::testsupport {

// Runs f with the calling thread's Lambert reports collected, and returns
// them one after the other.
template <typename F>
std::string lambertReports(F f) {
  std::string reports;
  const ScopedLambertReportSink collect([&reports](const std::string& line) { reports += line; });
  f();
  return reports;
}

}  // namespace varnoke::testsupport
