// varnoke: the command-line program. Each subcommand is registered in the
// list below and lives in its own folder of tools/.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/program.h"
#include "tools/cli/standard_streams.h"
#include "tools/eval/eval_command.h"
#include "tools/launch/porkchop_command.h"
#include "tools/launch/windows_command.h"
#include "tools/optimize/optimize_command.h"
#include "tools/pareto/pareto_command.h"
#include "tools/plot/plot_command.h"
#include "tools/problem/problem_command.h"
#include "tools/report/report_command.h"
#include "varnoke/transfer/lambert_report.h"

int main(int argc, char** argv) {
  const std::vector<varnoke::cli::Subcommand> subcommands = {
      varnoke::eval::evalSubcommand,       varnoke::optimize::optimizeSubcommand,
      varnoke::pareto::paretoSubcommand,   varnoke::plot::plotSubcommand,
      varnoke::launch::porkchopSubcommand, varnoke::problem::problemSubcommand,
      varnoke::report::reportSubcommand,   varnoke::launch::windowsSubcommand,
  };
  // Standard output holds the results alone: the Lambert solver's reports
  // go to standard error, each line in one write, since the evaluation
  // runs on several threads.
  varnoke::setLambertReportSink(
      [](const std::string& line) { std::fwrite(line.data(), 1, line.size(), stderr); });
  // A stream of its own over standard output: std::cout would be flushed
  // by every message, since std::cerr is tied to it.
  std::ostream results(std::cout.rdbuf());
  varnoke::cli::BlocksFromStandardInput inputBlocks;
  std::istream standardInput(&inputBlocks);
  return varnoke::cli::runProgram({argv + 1, argv + argc}, VARNOKE_VERSION, subcommands,
                                  standardInput, results, std::cerr);
}
