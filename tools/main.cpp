// varnoke: the command-line program. Each subcommand is registered in the
// list below and lives in its own folder of tools/.

#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/program.h"
#include "tools/cli/standard_streams.h"
#include "tools/eval/eval_command.h"
#include "tools/optimize/optimize_command.h"
#include "tools/plot/plot_command.h"
#include "tools/problem/problem_command.h"
#include "tools/report/report_command.h"

namespace {

// The evaluation reports a non-positive Lambert arc time on std::cout. Here
// standard output holds the results alone, so for the life of this object
// std::cout writes to standard error, a whole line at a time since the
// evaluation runs on several threads; the results go through a stream of
// their own on the original standard output.
class CoutToStandardError {
 public:
  CoutToStandardError() : standardOutput_(std::cout.rdbuf(&lines_)) {}
  ~CoutToStandardError() { std::cout.rdbuf(standardOutput_); }
  CoutToStandardError(const CoutToStandardError&) = delete;
  CoutToStandardError& operator=(const CoutToStandardError&) = delete;

  std::streambuf* standardOutput() const { return standardOutput_; }

 private:
  varnoke::cli::WholeLinesToStandardError lines_;
  std::streambuf* standardOutput_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<varnoke::cli::Subcommand> subcommands = {
      varnoke::eval::evalSubcommand,
      varnoke::optimize::optimizeSubcommand,
      varnoke::plot::plotSubcommand,
      varnoke::problem::problemSubcommand,
      varnoke::report::reportSubcommand,
  };
  CoutToStandardError redirect;
  std::ostream results(redirect.standardOutput());
  varnoke::cli::BlocksFromStandardInput inputBlocks;
  std::istream standardInput(&inputBlocks);
  return varnoke::cli::runProgram({argv + 1, argv + argc}, VARNOKE_VERSION, subcommands,
                                  standardInput, results, std::cerr);
}
