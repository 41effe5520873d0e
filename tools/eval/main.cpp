// varnoke: command-line access to the mission's objective.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/eval/eval_command.h"
#include "tools/eval/standard_streams.h"

namespace {

const char* const usage =
    "usage: varnoke eval [--threads N] [FILE...]\n"
    "       varnoke --help | --version\n"
    "\n"
    "Commands:\n"
    "  eval   the mission's objective for decision vectors read as text\n"
    "         (varnoke eval --help tells more)\n";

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
  varnoke::eval::WholeLinesToStandardError lines_;
  std::streambuf* standardOutput_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) {
    std::cerr << usage;
    return varnoke::eval::exitUsage;
  }
  const std::string& command = arguments[0];
  if (command == "--help" || command == "-h") {
    std::cout << usage;
    return varnoke::eval::exitSuccess;
  }
  if (command == "--version") {
    std::cout << "varnoke " << VARNOKE_VERSION << '\n';
    return varnoke::eval::exitSuccess;
  }
  if (command == "eval") {
    CoutToStandardError redirect;
    std::ostream results(redirect.standardOutput());
    varnoke::eval::BlocksFromStandardInput inputBlocks;
    std::istream standardInput(&inputBlocks);
    try {
      return varnoke::eval::runEval({arguments.begin() + 1, arguments.end()}, standardInput,
                                    results, std::cerr);
    } catch (const std::exception& error) {
      // Out of memory, or no thread could be started.
      std::cerr << "varnoke eval: " << error.what() << '\n';
      return varnoke::eval::exitInputFailed;
    }
  }
  std::cerr << "varnoke: unknown command " << command << "\n\n" << usage;
  return varnoke::eval::exitUsage;
}
