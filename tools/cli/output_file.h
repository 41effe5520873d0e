// The file that a command writes its output to, by the name on its command
// line.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace varnoke::cli {

// What a name given for an output is, and so how it is written:
// - a regular file, or nothing yet: replaced whole through a temporary
//   beside it (createTemporary), renamed over it once complete and synced
//   to disk (the temporary, then the folder); until then the name keeps
//   what it had, and a failed write leaves it so. A symbolic link to a
//   regular file stays a link: the file it points to is replaced.
// - a FIFO or a character device (a terminal, /dev/null, a pipe or
//   terminal named by /proc/self/fd/N): written through, as the text comes;
//   never replaced by a file.
// - "-", when the command has a standard output for it: standard output.
// - a directory, a block device, a socket or a symbolic link to nothing:
//   refused (nothing is written to a disk device or through a dangling
//   link, where a file is surely not meant).
class OutputFile {
 public:
  // Given:
  //   name             the name as given
  //   standardOutput   the stream that "-" names; nullptr: "-" is a file
  //                    name like any other
  explicit OutputFile(std::string name, std::ostream* standardOutput = nullptr);
  // Removes the temporary unless committed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Looks at what the name is and whether its folder can take a file;
  // creates nothing. False, with why in problem, when it cannot be
  // written.
  bool open(std::string& problem);

  // Where to write, after a successful open: a temporary is created, or a
  // FIFO opened, only when the first text leaves the stream's buffer.
  std::ostream& stream();

  // Whether the name is replaced whole (a regular file, or nothing yet),
  // after a successful open.
  bool replaces() const;

  // Puts the text in place: a replaced file is renamed over the name; false,
  // with why in problem, when anything failed. Nothing is left under the
  // temporary's name either way.
  bool commit(std::string& problem);

 private:
  class Destination;
  std::string name_;
  std::ostream* standardOutput_;
  std::unique_ptr<Destination> destination_;
};

// Writes text to path as OutputFile writes a file ("-" is a file name
// here). Returns false, with why in problem, when it cannot.
bool replaceFile(const std::string& path, const std::string& text, std::string& problem);

}  // namespace varnoke::cli
