/*
 * Routes each report line to one sink: the calling thread's own if set and not empty, else the
 * process-wide one, else std::cout.
 */
#include "varnoke/transfer/lambert_report.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace varnoke {

const char* const lambertNegativeTimeLine = "ERROR in Lambert Solver: Negative Time in input.\n";

namespace {

// Reports are rare (an arc without time), so a lock per report costs
// nothing that matters.
std::mutex processSinkMutex;
LambertReportSink processSink;

thread_local const LambertReportSink* threadSink = nullptr;

}  // namespace

LambertReportSink setLambertReportSink(LambertReportSink sink) {
  const std::lock_guard<std::mutex> lock(processSinkMutex);
  std::swap(processSink, sink);
  return sink;
}

ScopedLambertReportSink::ScopedLambertReportSink(LambertReportSink sink)
    : sink_(std::move(sink)), previous_(threadSink) {
  // The thread points into this object, so nested scopes must end in reverse order, on the thread
  // that made them.
  threadSink = &sink_;
}

ScopedLambertReportSink::~ScopedLambertReportSink() { threadSink = previous_; }

void reportLambert(const std::string& line) {
  if (threadSink != nullptr && *threadSink) {
    (*threadSink)(line);
    return;
  }
  // The sink is copied under the lock but called after its release, so it may itself call
  // setLambertReportSink without deadlock.
  LambertReportSink sink;
  {
    const std::lock_guard<std::mutex> lock(processSinkMutex);
    sink = processSink;
  }
  if (sink) {
    sink(line);
  } else {
    std::cout << line << std::flush;
  }
}

}  // namespace varnoke
