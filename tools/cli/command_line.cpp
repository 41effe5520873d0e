#include <CLI/CLI.hpp>
#include <algorithm>
#include <exception>
#include <ostream>

#include "tools/cli/program.h"
#include "tools/cli/subcommand.h"

namespace varnoke::cli {

namespace {

// CLI11 reads an argument vector from its end.
std::vector<std::string> reversed(const std::vector<std::string>& arguments) {
  return {arguments.rbegin(), arguments.rend()};
}

}  // namespace

bool readArguments(CLI::App& app, const std::vector<std::string>& arguments, const char* name,
                   const char* usage, std::ostream& messages) {
  std::vector<std::string> remaining = reversed(arguments);
  try {
    app.parse(remaining);
  } catch (const CLI::ParseError& error) {
    messages << "varnoke " << name << ": " << error.what() << "\n\n" << usage;
    return false;
  }
  return true;
}

int runProgram(const std::vector<std::string>& arguments, const std::string& version,
               const std::vector<Subcommand>& subcommands, std::istream& standardInput,
               std::ostream& results, std::ostream& messages) {
  CLI::App program(
      "The mission's trajectory for decision vectors: objective, description, path.\n"
      "Run 'varnoke COMMAND --help' for a command's options.",
      "varnoke");
  program.set_version_flag("--version", "varnoke " + version);
  program.require_subcommand(1);
  // Each subcommand reads its own arguments, --help included.
  for (const Subcommand& subcommand : subcommands) {
    program.add_subcommand(subcommand.name, subcommand.summary)->prefix_command()->set_help_flag();
  }

  std::vector<std::string> remaining = reversed(arguments);
  try {
    program.parse(remaining);
  } catch (const CLI::CallForHelp&) {
    results << program.help();
    return exitSuccess;
  } catch (const CLI::CallForVersion& version) {
    results << version.what() << '\n';
    return exitSuccess;
  } catch (const CLI::ParseError& error) {
    // A first word that is no option names a subcommand that is not there.
    const bool unknownCommand = !arguments.empty() && arguments[0].rfind('-', 0) != 0;
    messages << "varnoke: "
             << (unknownCommand ? "unknown command " + arguments[0] : std::string(error.what()))
             << "\n\n"
             << program.help();
    return exitUsage;
  }

  const CLI::App* chosen = program.get_subcommands().front();
  const auto subcommand =
      std::find_if(subcommands.begin(), subcommands.end(),
                   [&](const Subcommand& s) { return chosen->get_name() == s.name; });
  try {
    return subcommand->run(chosen->remaining(), standardInput, results, messages);
  } catch (const std::exception& error) {
    // Out of memory, or no thread could be started.
    messages << "varnoke " << subcommand->name << ": " << error.what() << '\n';
    return exitFailed;
  }
}

}  // namespace varnoke::cli
