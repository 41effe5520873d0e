/*
 * Chooses the problem a command works on: parsing stores a file name in the caller's string, and
 * readProblem, called after it, loads that file or, for an empty string, takes the built-in
 * mission.
 */
#include "tools/cli/problem_option.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "varnoke/mission_search/mission_search.h"

namespace varnoke::cli {

void addProblemOption(CLI::App& app, std::string& path) {
  // The callback keeps a reference, so path must outlive the parsing of app.
  app.add_option_function<std::string>(
         "--problem",
         [&path](const std::string& file) {
           // An empty name stored here would make readProblem take the built-in mission without a
           // word.
           if (file.empty()) throw CLI::ValidationError("--problem needs a problem file");
           path = file;
         })
      ->expected(0, 1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

bool readProblem(const std::string& path, const char* command, std::ostream& messages,
                 ProblemDefinition& definition) {
  if (path.empty()) {
    definition = missionDefinition();
    return true;
  }
  try {
    definition = loadProblem(path);
  } catch (const ProblemFileError& error) {
    messages << "varnoke " << command << ": the problem file is not usable:\n"
             << error.what() << '\n';
    return false;
  }
  for (const std::string& warning : definition.warnings) {
    messages << "varnoke " << command << ": warning: " << warning << '\n';
  }
  return true;
}

}  // namespace varnoke::cli
