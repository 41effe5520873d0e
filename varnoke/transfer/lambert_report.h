#pragma once

#include <functional>
#include <string>

namespace varnoke {

// The line the Lambert solver reports for a time of flight that is not
// positive (varnoke/transfer/lambert.h), line break included.
extern const char* const lambertNegativeTimeLine;

// What receives that line. It is called on the thread that solved, so in
// a batch from several threads at once: it must be safe to call
// concurrently. An exception it throws leaves the evaluation that called
// it.
using LambertReportSink = std::function<void(const std::string& line)>;

// Sets the sink of every thread that has none of its own (see
// ScopedLambertReportSink) and returns the one it replaces. The empty sink,
// the default, writes the line to std::cout in one write and flushes, so
// that lines of concurrent evaluations never interleave. Safe to call at
// any time; a report already under way goes to the sink it found.
LambertReportSink setLambertReportSink(LambertReportSink sink);

// For the life of this object, the reports of the calling thread go to
// sink (a sink of one call: collect them, then warn or count). Objects on
// one thread nest; each restores the sink that was the thread's before.
// Work that the call hands to other threads (a batch evaluation's pool)
// reports to the process's sink, setLambertReportSink.
class ScopedLambertReportSink {
 public:
  explicit ScopedLambertReportSink(LambertReportSink sink);
  ~ScopedLambertReportSink();
  ScopedLambertReportSink(const ScopedLambertReportSink&) = delete;
  ScopedLambertReportSink& operator=(const ScopedLambertReportSink&) = delete;

 private:
  LambertReportSink sink_;
  const LambertReportSink* previous_;
};

// Sends line to the calling thread's sink, else to the process's.
void reportLambert(const std::string& line);

}  // namespace varnoke
