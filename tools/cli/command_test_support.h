// What the tests of the subcommands share: one run, text in and text out.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/cli/subcommand.h"

namespace varnoke::cli::test {

// The end of one run of a subcommand.
struct Outcome {
  int status;
  std::string results;
  std::string messages;
};

// Runs a subcommand's function on the arguments, with input as its
// standard input.
inline Outcome runCommand(decltype(Subcommand::run) command,
                          const std::vector<std::string>& arguments,
                          const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream results;
  std::ostringstream messages;
  const int status = command(arguments, in, results, messages);
  return {status, results.str(), messages.str()};
}

}  // namespace varnoke::cli::test
