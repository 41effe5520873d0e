#include "tools/cli/sources.h"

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
    if (isStandardInput) {
      standardInput.clear();
    } else {
      opened.open(file);
    }
    std::istream& in = isStandardInput ? standardInput : opened;
    if (!in) {
      messages << "varnoke " << command << ": " << cannotRead(name) << '\n';
      sound = false;
      continue;
    }
    if (!read(in, name, stop)) sound = false;
    if (in.bad()) {
      messages << "varnoke " << command << ": " << readErrorIn(name) << '\n';
      sound = false;
    }
  }
  return sound;
}

}  // namespace varnoke::cli
