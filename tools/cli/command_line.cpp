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

// What is wrong with a command line, in our words: the options that read
// their values themselves (tools/cli/checked_option.h) say what they
// need; what CLI11 finds itself is an unknown option, an argument too
// many or an option without its value.
std::string usageProblem(const CLI::ParseError& error) {
  const std::string what = error.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    // "The following argument was not expected: X" (or arguments: X Y).
    const std::string extras = what.substr(what.find(": ") + 2);
    const std::string first = extras.substr(0, extras.find(' '));
    const bool option = first.size() > 1 && first[0] == '-';
    return (option ? "unknown option " : "unexpected argument ") + first;
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    // "NAME: ..." about too few values, or too many of a positional.
    const std::string name = what.substr(0, what.find(':'));
    if (what.find("At Most") != std::string::npos) return "one " + name + " at most";
    return name + " needs a value";
  }
  return what;
}

// The line after a usage error: where the whole story is.
std::string seeHelp(const std::string& command) {
  return "run '" + command + " --help' for " +
         (command == "varnoke" ? "the commands" : "its options") + "\n";
}

}  // namespace

bool readArguments(CLI::App& app, const std::vector<std::string>& arguments, const char* name,
                   std::ostream& messages) {
  std::vector<std::string> remaining = reversed(arguments);
  try {
    app.parse(remaining);
  } catch (const CLI::ParseError& error) {
    messages << "varnoke " << name << ": " << usageProblem(error) << '\n'
             << seeHelp(std::string("varnoke ") + name);
    return false;
  }
  return true;
}

int runProgram(const std::vector<std::string>& arguments, const std::string& version,
               const std::vector<Subcommand>& subcommands, std::istream& standardInput,
               std::ostream& results, std::ostream& messages) {
  CLI::App program(
      "Trajectories of decision vectors, of the built-in mission or of a problem\n"
      "file: objective, description, path, search.\n"
      "Run 'varnoke COMMAND --help' or 'varnoke help COMMAND' for a command's options.",
      "varnoke");
  program.set_version_flag("--version", "varnoke " + version);
  program.require_subcommand(1);
  // Each subcommand reads its own arguments, --help included.
  for (const Subcommand& subcommand : subcommands) {
    program.add_subcommand(subcommand.name, subcommand.summary)->prefix_command()->set_help_flag();
  }

  const auto named = [&](const std::string& name) {
    return std::find_if(subcommands.begin(), subcommands.end(),
                        [&](const Subcommand& s) { return name == s.name; });
  };
  // varnoke help [COMMAND]: the program's help, or the command's.
  if (!arguments.empty() && arguments[0] == "help") {
    if (arguments.size() == 1) {
      results << program.help();
      return exitSuccess;
    }
    if (arguments.size() == 2 && named(arguments[1]) != subcommands.end()) {
      return named(arguments[1])->run({"--help"}, standardInput, results, messages);
    }
    messages << "varnoke help: "
             << (arguments.size() == 2 ? "unknown command " + arguments[1]
                                       : std::string("one command at most"))
             << '\n'
             << seeHelp("varnoke");
    return exitUsage;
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
    std::string problem = "no command given";
    if (!arguments.empty()) {
      // A first word that is no option names a command that is not there.
      const bool option = arguments[0].size() > 1 && arguments[0][0] == '-';
      problem = (option ? "unknown option " : "unknown command ") + arguments[0];
    }
    messages << "varnoke: " << problem << '\n' << seeHelp("varnoke");
    return exitUsage;
  }

  const CLI::App* chosen = program.get_subcommands().front();
  const auto subcommand = named(chosen->get_name());
  try {
    return subcommand->run(chosen->remaining(), standardInput, results, messages);
  } catch (const std::exception& error) {
    // Out of memory, or no thread could be started.
    messages << "varnoke " << subcommand->name << ": " << error.what() << '\n';
    return exitFailed;
  }
}

}  // namespace varnoke::cli
