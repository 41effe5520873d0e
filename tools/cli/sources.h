// The sources that the vector-reading subcommands take on their command
// line, opened one after the other.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace varnoke::cli {

// Reads one opened source: its stream and its name for messages. Returns
// false when something in it was not sound; may set stop to end the
// reading after this source.
using SourceReader = std::function<bool(std::istream& in, const std::string& name, bool& stop)>;

// Opens the named sources in turn and hands each to read. "-" is standard
// input, read on from where it ended each time it is named, as cat does:
// nothing more from a file or pipe, more lines from a terminal.
//
// Given:
//   files           the sources; none means standard input
//   standardInput   the stream that "-" names
//   command         the subcommand's name, for messages
//   read            called for every source that could be opened
// Returned (arguments):
//   messages        "varnoke COMMAND: cannot read NAME" per source that
//                   cannot be opened, "varnoke COMMAND: read error in NAME"
//                   per source that failed while read read it ("<stdin>" for
//                   standard input); the other sources are still read
// Returned (function value):
//   false if a source failed or read returned false for one
bool readSources(const std::vector<std::string>& files, std::istream& standardInput,
                 const std::string& command, std::ostream& messages, const SourceReader& read);

}  // namespace varnoke::cli
