// varnoke windows's command line of arbitrary words (the input split at
// zero bytes) on the Earth to Mars example, each run held to two windows
// of one evaluation on one thread by options appended after the input's,
// which win as later options do. Words that would give a value to an option
// that takes a file (those of its help text) are left out, so that no run
// reads or writes a file the input names. A run ends with success (one line
// per window) or a usage error with a message, never with a crash.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/cli/subcommand.h"
#include "tools/launch/windows_command.h"

using varnoke::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Read from the command's help text at the first input.
  static const std::vector<std::string> fileOptions =
      varnoke::fuzz::fileOptionsOf(varnoke::launch::runWindows);
  std::vector<std::string> arguments = varnoke::fuzz::commandWords(data, size, 12, fileOptions);
  arguments.insert(
      arguments.end(),
      {"--problem", VARNOKE_PROBLEMS_DIR "/earth_mars_rendezvous.toml", "--from", "10958", "--to",
       "10978", "--width", "10", "--max-evals", "1", "--threads", "1"});
  std::istringstream in;
  std::ostringstream results;
  std::ostringstream messages;
  const int status = varnoke::launch::runWindows(arguments, in, results, messages);
  check(status == varnoke::cli::exitSuccess || status == varnoke::cli::exitUsage,
        "windows ended with neither success nor a usage error");
  check(status == varnoke::cli::exitSuccess || !messages.str().empty(),
        "a usage error without a message");
  if (status == varnoke::cli::exitSuccess && results.str().find("usage:") == std::string::npos) {
    std::size_t lines = 0;
    for (char c : results.str()) lines += c == '\n';
    check(lines == 2, "not one line per window");
  }
  return 0;
}
