// --problem FILE, which every command that evaluates takes: the problem of
// a problem file instead of the built-in mission.
#pragma once

#include <iosfwd>
#include <string>

#include "varnoke/problems/problem_file.h"

namespace CLI {
class App;
}

namespace varnoke::cli {

// Declares --problem FILE on app, read into path (empty when not given).
void addProblemOption(CLI::App& app, std::string& path);

// The problem a command works on: the file at path, or the mission when
// path is empty.
//
// Returned (arguments):
//   definition   the problem, its box and names (missionDefinition() for
//                the mission, varnoke/mission_search/mission_search.h)
//   messages     for a file that cannot be read or is malformed, one line
//                "varnoke COMMAND: problem file FILE:" and the loader's
//                lines; for a file that loads, its warnings, each on a
//                line "varnoke COMMAND: warning: FILE:LINE: key: ..."
// Returned (function value):
//   false when the file failed; nothing else has been done then
bool readProblem(const std::string& path, const char* command, std::ostream& messages,
                 ProblemDefinition& definition);

}  // namespace varnoke::cli
