/*
 * Checks how runProgram picks a subcommand, passes on its arguments and status, and words its own
 * errors. The tests register three small subcommands in one table, and run() calls runProgram on
 * string streams and hands back the status with both texts. echo also leaves its arguments in a
 * shared vector; nothing resets it between tests, so a test must run echo before reading it.
 */
#include "tools/cli/program.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using varnoke::cli::exitFailed;
using varnoke::cli::exitSuccess;
using varnoke::cli::exitUsage;
using varnoke::cli::runProgram;
using varnoke::cli::Subcommand;

struct Outcome {
  int status;
  std::string results;
  std::string messages;
};

// What the echo subcommand was given, for the test to read.
std::vector<std::string> echoed;

// Prints its arguments, one a line, and succeeds.
int echo(const std::vector<std::string>& arguments, std::istream&, std::ostream& results,
         std::ostream&) {
  echoed = arguments;
  for (const std::string& argument : arguments) results << argument << '\n';
  return exitSuccess;
}

int fail(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream& messages) {
  messages << "failed\n";
  return exitFailed;
}

// Ends by an exception instead of a status, so that a test can see runProgram turn it into a
// message and exitFailed.
int throwing(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream&) {
  throw std::runtime_error("no thread could be started");
}

const std::vector<Subcommand> subcommands = {
    {"echo", "prints its arguments", echo},
    {"fail", "always fails", fail},
    {"throwing", "throws", throwing},
};

// Standard input is empty in every run, and the version passed here is the one that the version
// test expects.
Outcome run(const std::vector<std::string>& arguments) {
  std::istringstream in;
  std::ostringstream results;
  std::ostringstream messages;
  const int status = runProgram(arguments, "1.2.3", subcommands, in, results, messages);
  return {status, results.str(), messages.str()};
}

TEST(RunProgram, HelpListsEverySubcommandWithItsSummary) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    const Outcome outcome = run({flag});
    EXPECT_EQ(outcome.status, exitSuccess);
    EXPECT_EQ(outcome.messages, "");
    // find only asks that the name and summary occur somewhere in the text; their order and layout
    // are left open.
    for (const Subcommand& subcommand : subcommands) {
      EXPECT_NE(outcome.results.find(subcommand.name), std::string::npos);
      EXPECT_NE(outcome.results.find(subcommand.summary), std::string::npos);
    }
  }
}

TEST(RunProgram, VersionIsTheProjectsNumber) {
  const Outcome outcome = run({"--version"});
  EXPECT_EQ(outcome.status, exitSuccess);
  EXPECT_EQ(outcome.results, "varnoke 1.2.3\n");
}

// After the subcommand's name even --version, which the program answers itself when it comes
// first, must arrive untouched.
TEST(RunProgram, GivesTheSubcommandEveryArgumentAfterItsName) {
  // Options of the subcommand's own, --help among them, and "--" included.
  const std::vector<std::string> arguments = {"--threads", "2", "--help", "-", "--", "--version"};
  std::vector<std::string> commandLine = {"echo"};
  commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
  const Outcome outcome = run(commandLine);
  EXPECT_EQ(outcome.status, exitSuccess);
  EXPECT_EQ(echoed, arguments);
}

TEST(RunProgram, ReturnsTheSubcommandsStatus) {
  const Outcome failed = run({"fail"});
  EXPECT_EQ(failed.status, exitFailed);
  EXPECT_EQ(failed.messages, "failed\n");

  // The exception's text follows the subcommand's name in the message, and runProgram returns
  // normally: nothing is thrown into the test.
  const Outcome thrown = run({"throwing"});
  EXPECT_EQ(thrown.status, exitFailed);
  EXPECT_EQ(thrown.messages, "varnoke throwing: no thread could be started\n");
}

TEST(RunProgram, RejectsAMissingOrUnknownSubcommandInOneLine) {
  const std::string seeHelp = "\nrun 'varnoke --help' for the commands\n";
  // The first word decides: in "--bogus echo" the option is refused though a known command
  // follows, and for "evaluate x" the message leaves out x. After help, the next word is looked up
  // as a command, and a second one is refused.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "varnoke: no command given"},
      {{"evaluate"}, "varnoke: unknown command evaluate"},
      {{"evaluate", "x"}, "varnoke: unknown command evaluate"},
      {{"--threads", "2"}, "varnoke: unknown option --threads"},
      {{"--bogus", "echo"}, "varnoke: unknown option --bogus"},
      {{"help", "evaluate"}, "varnoke help: unknown command evaluate"},
      {{"help", "echo", "fail"}, "varnoke help: one command at most"},
  };
  for (const auto& [commandLine, message] : cases) {
    SCOPED_TRACE(commandLine.empty() ? "nothing" : commandLine.front());
    const Outcome outcome = run(commandLine);
    EXPECT_EQ(outcome.status, exitUsage);
    EXPECT_EQ(outcome.results, "");
    EXPECT_EQ(outcome.messages, message + seeHelp);
  }
}

TEST(RunProgram, HelpCommandGivesTheProgramsOrACommandsHelp) {
  EXPECT_EQ(run({"help"}).results, run({"--help"}).results);
  // "help echo" amounts to "echo --help": echo gets that single argument and, having no help text
  // of its own, prints it back.
  const Outcome command = run({"help", "echo"});
  EXPECT_EQ(command.status, exitSuccess);
  EXPECT_EQ(echoed, std::vector<std::string>{"--help"});
  EXPECT_EQ(command.results, "--help\n");
}

}  // namespace
