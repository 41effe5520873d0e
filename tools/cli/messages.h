// Texts that more than one command writes, kept here so that they read the
// same everywhere.
#pragma once

#include <string>

namespace varnoke::cli {

// Why a line is malformed when it is longer than maxLineLength: "line
// longer than 1048576 characters".
const std::string& lineTooLong();

// "cannot read NAME": a source that cannot be opened.
std::string cannotRead(const std::string& name);

// "read error in NAME": a source that failed while it was read.
std::string readErrorIn(const std::string& name);

// "cannot write NAME": an output that could not be written whole.
std::string cannotWrite(const std::string& name);

}  // namespace varnoke::cli
