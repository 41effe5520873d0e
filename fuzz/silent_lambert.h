// For the fuzz targets that evaluate trajectories: the Lambert solver's
// reports of arcs without time would bury the fuzzer's output.
#pragma once

#include <string>

#include "varnoke/transfer/lambert_report.h"

namespace varnoke::fuzz {

// Sends the Lambert solver's reports nowhere, for the rest of the run.
inline void silenceLambertReports() {
  setLambertReportSink([](const std::string&) {});
}

}  // namespace varnoke::fuzz
