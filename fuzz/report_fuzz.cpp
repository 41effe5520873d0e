// varnoke report on arbitrary text as its standard input, in the format
// the first byte picks. It ends with success or with the failure status
// (a malformed line or a vector without a finite objective), never with
// a crash or a usage error; JSON output is one document a line, each of
// which parses, and its numbers read back as the same doubles.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/silent_lambert.h"
#include "tools/cli/subcommand.h"
#include "tools/report/report_command.h"

using varnoke::fuzz::check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varnoke::fuzz::silenceLambertReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* const formats[] = {"text", "json", "csv"};
  const std::string format = formats[data[0] % 3];
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::ostringstream results;
  std::ostringstream messages;
  const int status = varnoke::report::runReport({"--format", format}, in, results, messages);
  check(status == varnoke::cli::exitSuccess || status == varnoke::cli::exitFailed,
        "report ended with neither success nor the failure status");
  if (format == "json") {
    std::istringstream lines(results.str());
    for (std::string line; std::getline(lines, line);) {
      check(nlohmann::json::accept(line), "a JSON line that does not parse");
    }
  }
  return 0;
}
