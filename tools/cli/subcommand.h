// What every subcommand of the varnoke program shares: its exit statuses,
// how it is registered with the program and how it reads its command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace varnoke::cli {

// Exit statuses of every subcommand.
constexpr int exitSuccess = 0;
constexpr int exitFailed = 1;  // the work failed: bad input, an unwritable output, ...
constexpr int exitUsage = 2;   // the command line is wrong

// One subcommand of the varnoke program, `varnoke NAME ARGUMENTS...`. It
// reads its own arguments (with readArguments), so that it runs the same
// from the program and from a test.
struct Subcommand {
  const char* name;     // the word after varnoke
  const char* summary;  // one line for varnoke --help
  // Runs the subcommand on the arguments after its name.
  // Given:
  //   arguments        the command line after the subcommand's name
  //   standardInput    the stream that "-" names
  // Returned (arguments):
  //   results          what the subcommand prints, its help text included
  //   messages         errors and usage errors
  // Returned (function value): one of the exit statuses above.
  int (*run)(const std::vector<std::string>& arguments, std::istream& standardInput,
             std::ostream& results, std::ostream& messages);
};

// Reads a subcommand's arguments with the options declared on app. For a
// usage error, writes "varnoke NAME: why" and "run 'varnoke NAME --help'
// for its options" to messages and returns false.
bool readArguments(CLI::App& app, const std::vector<std::string>& arguments, const char* name,
                   std::ostream& messages);

}  // namespace varnoke::cli
