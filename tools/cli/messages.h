// Texts that more than one command writes, kept here so that they read the
// same everywhere.
#pragma once

#include <string>

namespace varnoke::cli {

// Why a line is malformed when it is longer than maxLineLength: "line
// longer than 1048576 characters".
const std::string& lineTooLong();

// "cannot read NAME: REASON": a source that cannot be opened, with the
// system's words for the error number (No such file or directory, Is a
// directory, Permission denied).
std::string cannotRead(const std::string& name, int error);

// "read error in NAME: REASON": a source that failed while it was read.
std::string readErrorIn(const std::string& name, int error);

// "cannot write NAME": an output that could not be written whole.
std::string cannotWrite(const std::string& name);

}  // namespace varnoke::cli
