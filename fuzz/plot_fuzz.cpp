// varnoke plot on arbitrary text as its standard input, drawn as SVG in
// the view that the first byte picks, into a folder of this process's own.
// It ends with success, having written the file, or with the failure
// status (a malformed line, no vector, an objective that is not finite),
// never with a crash or a usage error.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/silent_lambert.h"
#include "tools/cli/subcommand.h"
#include "tools/plot/plot_command.h"

using varnoke::fuzz::check;

namespace {

std::string picture;  // the file that every run writes

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  varnoke::fuzz::silenceLambertReports();
  char folder[] = "/tmp/varnoke-plot-fuzz-XXXXXX";
  check(mkdtemp(folder) != nullptr, "no folder for the pictures");
  picture = std::string(folder) + "/trajectory.svg";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string view = data[0] % 2 == 0 ? "top" : "side";
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::ostringstream results;
  std::ostringstream messages;
  std::remove(picture.c_str());
  const int status = varnoke::plot::runPlot({"-o", picture, "--view", view}, in, results, messages);
  check(status == varnoke::cli::exitSuccess || status == varnoke::cli::exitFailed,
        "plot ended with neither success nor the failure status");
  const bool written = access(picture.c_str(), R_OK) == 0;
  check(written == (status == varnoke::cli::exitSuccess),
        "plot wrote a file on failure or none on success");
  return 0;
}
