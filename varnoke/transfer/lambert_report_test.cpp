#include "varnoke/transfer/lambert_report.h"

#include <gtest/gtest.h>

#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "varnoke/astro/constants.h"
#include "varnoke/transfer/lambert.h"

namespace {

using varnoke::LambertReportSink;
using varnoke::ScopedLambertReportSink;

const std::string line = "ERROR in Lambert Solver: Negative Time in input.\n";

// An arc without time: one report.
void solveWithoutTime() {
  varnoke::solveLambert({varnoke::auKm, 0.0, 0.0}, {0.0, varnoke::auKm, 0.0}, 0.0, varnoke::sunMu,
                        false);
}

// What std::cout receives while f runs.
template <typename F>
std::string printedBy(F f) {
  std::ostringstream captured;
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  f();
  std::cout.rdbuf(saved);
  return captured.str();
}

// Collects the lines of any thread.
struct Collected {
  std::mutex mutex;
  std::string lines;
  LambertReportSink sink() {
    return [this](const std::string& text) {
      const std::lock_guard<std::mutex> lock(mutex);
      lines += text;
    };
  }
};

TEST(LambertReport, GoesToStandardOutputByDefault) {
  EXPECT_EQ(varnoke::lambertNegativeTimeLine, line);
  EXPECT_EQ(printedBy(solveWithoutTime), line);
}

// A process sink reaches every thread, the evaluation threads of a batch
// included; emptied again, the default is back.
TEST(LambertReport, TheProcessSinkTakesTheReportsOfEveryThread) {
  Collected collected;
  const LambertReportSink before = varnoke::setLambertReportSink(collected.sink());
  EXPECT_FALSE(before);
  const std::string printed = printedBy([] {
    solveWithoutTime();
    std::thread other(solveWithoutTime);
    other.join();
  });
  EXPECT_TRUE(static_cast<bool>(varnoke::setLambertReportSink(nullptr)));
  EXPECT_EQ(printed, "");
  EXPECT_EQ(collected.lines, line + line);
  EXPECT_EQ(printedBy(solveWithoutTime), line);
}

// A thread's own sink takes its reports before the process's, for its life
// only and on that thread only; sinks of one thread nest.
TEST(LambertReport, AThreadsOwnSinkComesFirstAndNests) {
  Collected process;
  varnoke::setLambertReportSink(process.sink());
  std::string outer, inner;
  {
    const ScopedLambertReportSink first([&outer](const std::string& text) { outer += text; });
    solveWithoutTime();
    {
      const ScopedLambertReportSink second([&inner](const std::string& text) { inner += text; });
      solveWithoutTime();
      std::thread other(solveWithoutTime);
      other.join();
    }
    solveWithoutTime();
  }
  solveWithoutTime();
  varnoke::setLambertReportSink(nullptr);
  EXPECT_EQ(outer, line + line);
  EXPECT_EQ(inner, line);
  EXPECT_EQ(process.lines, line + line);  // the other thread's, then after the scopes
}

}  // namespace
