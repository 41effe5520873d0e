/*
 * Writes a file in two steps, a flushed write and a rename, and removes the temporary file when
 * either fails.
 */
#include "tools/optimize/replace_file.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace varnoke::optimize {

bool replaceFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the test, since a full disk may show only now.
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace varnoke::optimize
