#include "tools/cli/output_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace varnoke::cli {

OutputFile::OutputFile(std::string requested) : requested_(std::move(requested)) {
  std::string pattern = requested_ + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) return;
  // mkstemp makes the file private; the output gets what any new file gets.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
  close(descriptor);
  temporary_ = name.data();
}

OutputFile::~OutputFile() {
  if (ok() && !committed_) std::remove(temporary_.c_str());
}

bool OutputFile::commit() {
  if (!ok()) return false;
  committed_ = std::rename(temporary_.c_str(), requested_.c_str()) == 0;
  return committed_;
}

bool replaceFile(const std::string& path, const std::string& text) {
  OutputFile file(path);
  if (!file.ok()) return false;
  std::ofstream out(file.path(), std::ios::binary);
  out << text;
  out.close();
  return out && file.commit();
}

}  // namespace varnoke::cli
