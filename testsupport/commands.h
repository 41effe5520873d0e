// What the tests of the subcommands share: one run, text in and text out.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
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

// A file of the process's own with the given text, removed at the end;
// name tells the tests of one program apart.
struct TemporaryFile {
  TemporaryFile(const std::string& name, const std::string& text)
      : path(testing::TempDir() + name + "_" + std::to_string(getpid())) {
    std::ofstream(path) << text;
  }
  ~TemporaryFile() { std::remove(path.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string path;
};

}  // namespace varnoke::cli::test
