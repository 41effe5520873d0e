// varnoke pareto's command line of arbitrary words (the input split at zero
// bytes), each run held to a few evaluations on one thread by options
// appended after the input's, which win as later options do. Words that
// would give a value to an option that takes a file (those of its help
// text) are left out, so that no run reads or writes a file the input
// names. A run ends with success and a front printed, or a usage error
// with a message, never with a crash.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/silent_lambert.h"
#include "tools/cli/subcommand.h"
#include "tools/pareto/pareto_command.h"

using varnoke::fuzz::check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varnoke::fuzz::silenceLambertReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Read from the command's help text at the first input.
  static const std::vector<std::string> fileOptions =
      varnoke::fuzz::fileOptionsOf(varnoke::pareto::runPareto);
  std::vector<std::string> arguments = varnoke::fuzz::commandWords(data, size, 12, fileOptions);
  arguments.insert(arguments.end(), {"--max-evals", "40", "--threads", "1", "--time", "5"});
  std::istringstream in;
  std::ostringstream results;
  std::ostringstream messages;
  const int status = varnoke::pareto::runPareto(arguments, in, results, messages);
  check(status == varnoke::cli::exitSuccess || status == varnoke::cli::exitUsage,
        "pareto ended with neither success nor a usage error");
  check(status == varnoke::cli::exitSuccess || !messages.str().empty(),
        "a usage error without a message");
  check(status != varnoke::cli::exitSuccess || !results.str().empty(), "success without output");
  return 0;
}
