// Decision vectors read one at a time from files or standard input, by the
// rules of varnoke eval, for the subcommands that describe single vectors.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace varnoke::cli {

// Called for every vector line, in order: its values, the source's name
// ("<stdin>" for standard input) and the line's number in it; false stops
// the reading.
using VectorVisitor =
    std::function<bool(const std::vector<double>& x, const std::string& source, long line)>;

// Reads the named sources in turn ("-" for standard input, read on from
// where it ended each time it is named), the lines as varnoke eval reads
// them: parseVectorLine's rules, lines longer than maxLineLength
// malformed.
//
// Given:
//   files           the sources; none means standard input
//   standardInput   the stream that "-" names
//   command         the subcommand's name, for messages
//   vectorSize      the values a vector has
//   visit           called for every vector line
// Returned (arguments):
//   messages        "NAME:LINE: why" per malformed line, "varnoke COMMAND:
//                   cannot read NAME" per unreadable source
// Returned (function value):
//   false if a line or a source failed
bool readVectorLines(const std::vector<std::string>& files, std::istream& standardInput,
                     const std::string& command, std::size_t vectorSize, std::ostream& messages,
                     const VectorVisitor& visit);

// The vector on one line of the first source (a file, or standard input
// for none or "-"): the lines before it are read to their ends and not
// looked at, and nothing after it is read.
//
// Given:
//   files, standardInput, command, vectorSize   as for readVectorLines
//   number          the line, >= 1, counting every line
// Returned (arguments):
//   x               the vector, when there is one
//   source          the source's name
//   messages        what is wrong with the line: "NAME:N: why" for a
//                   malformed one, "NAME:N: no decision vector (a blank or
//                   comment line)", "NAME: no line N (K lines)", or that
//                   the source cannot be read
// Returned (function value):
//   whether line N held a vector
bool readVectorOnLine(const std::vector<std::string>& files, std::istream& standardInput,
                      const std::string& command, std::size_t vectorSize, long number,
                      std::ostream& messages, std::vector<double>& x, std::string& source);

}  // namespace varnoke::cli
