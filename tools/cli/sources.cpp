/*
 * Walks through the sources in order, opens each one and passes it to the read callback, reporting
 * those that fail to open or to read. A failure only turns the result false and the walk goes on;
 * the callback alone can end it early, through stop.
 */
#include "tools/cli/sources.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <istream>
#include <ostream>

#include "tools/cli/messages.h"

namespace varnoke::cli {

bool readSources(const std::vector<std::string>& files, std::istream& standardInput,
                 const std::string& command, std::ostream& messages, const SourceReader& read) {
  const std::vector<std::string> sources = files.empty() ? std::vector<std::string>{"-"} : files;
  bool sound = true;
  bool stop = false;
  for (const std::string& file : sources) {
    if (stop) break;
    const bool isStandardInput = file == "-";
    const std::string name = isStandardInput ? "<stdin>" : file;
    std::ifstream opened;
    // A folder opens, and fails only when read: it is said at once.
    int openError = 0;
    if (isStandardInput) {
      // The end of an earlier reading leaves eofbit set; without this a second "-" would fail at
      // once.
      standardInput.clear();
    } else {
      struct stat status {};
      errno = 0;
      if (stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        openError = EISDIR;
      } else {
        opened.open(file);
        openError = opened ? 0 : (errno != 0 ? errno : EIO);
      }
    }
    std::istream& in = isStandardInput ? standardInput : opened;
    if (openError != 0 || !in) {
      messages << "varnoke " << command << ": " << cannotRead(name, openError ? openError : EIO)
               << '\n';
      sound = false;
      continue;
    }
    errno = 0;
    if (!read(in, name, stop)) sound = false;
    // badbit marks a failed read; a plain end of input sets only eofbit and failbit and is no
    // error.
    if (in.bad()) {
      messages << "varnoke " << command << ": " << readErrorIn(name, errno != 0 ? errno : EIO)
               << '\n';
      sound = false;
    }
  }
  return sound;
}

}  // namespace varnoke::cli
