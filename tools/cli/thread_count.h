// The thread count that a command takes on its command line.
#pragma once

#include <string>

namespace varnoke::cli {

// Most threads a command starts: more than any machine has cores, few
// enough that asking for them cannot exhaust the process.
constexpr unsigned maxThreads = 65536;

// Reads a thread count as readCount (tools/cli/checked_option.h) reads a
// count, from 1 to maxThreads.
//
// Given:
//   text      the option's value
// Returned (arguments):
//   threads   the count; unchanged when the text is no such count
// Returned (function value):
//   whether the text is such a count
bool readThreadCount(const std::string& text, unsigned& threads);

// What a thread count must be, for messages: "a whole number of threads
// from 1 to 65536".
std::string threadCountRule();

}  // namespace varnoke::cli
