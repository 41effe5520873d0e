// The problem-file argument of the problem entry points: the file's name as
// a char row, loaded and checked by the problem loader.
#pragma once

#include <cstdio>
#include <string>

#include "gateway/real_double_input.h"
#include "mex.h"
#include "varnoke/problems/problem_file.h"

// Room for the loader's messages, every fault of a file.
constexpr std::size_t problemMessageSize = 8192;

// The problem of the file named by name (a char row), or false with the
// reason in message. Nothing of it is alive when it returns false, so that
// the caller may raise the host's error.
inline bool readProblemArgument(const mxArray* name, varnoke::ProblemDefinition& definition,
                                char (&message)[problemMessageSize]) {
  if (!mxIsChar(name) || mxGetM(name) > 1) {
    std::snprintf(message, sizeof message, "Expected the problem file's name as a char row");
    return false;
  }
  char path[4096];
  if (mxGetString(name, path, sizeof path) != 0) {
    std::snprintf(message, sizeof message, "The problem file's name is too long");
    return false;
  }
  try {
    definition = varnoke::loadProblem(path);
  } catch (const varnoke::ProblemFileError& error) {
    std::snprintf(message, sizeof message, "%s", error.what());
    return false;
  }
  // Values that fit another unit better: loaded as written, told.
  for (const std::string& warning : definition.warnings) {
    mexWarnMsgIdAndTxt("varnoke:problem:unit", "%s", warning.c_str());
  }
  return true;
}

// The problem of the file named by name and one vector of it in input: a
// real double column of the problem's size. False, with the reason in
// message, otherwise.
inline bool readProblemAndVector(const mxArray* name, const mxArray* input,
                                 varnoke::ProblemDefinition& definition,
                                 char (&message)[problemMessageSize]) {
  if (!readProblemArgument(name, definition, message)) return false;
  const std::size_t size = varnoke::decisionVectorSize(definition.problem);
  if (mxGetN(input) != 1 || mxGetM(input) != size) {
    std::snprintf(message, sizeof message, "Expected a column vector of size %zu", size);
    return false;
  }
  if (!isRealFullDouble(input)) {
    std::snprintf(message, sizeof message, "%s", notRealDoubleMessage);
    return false;
  }
  return true;
}
