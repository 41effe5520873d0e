// The order in which a replaced file reaches the disk, seen through fsync
// and rename as this program defines them: the system's own behind them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/cli/output_file.h"

namespace {

// What reached fsync and rename, in order: "fsync PATH", "rename FROM TO".
std::vector<std::string> calls;
bool recording = false;

std::string pathOf(int descriptor) {
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
  return length < 0 ? "?" : std::string(path, static_cast<std::size_t>(length));
}

}  // namespace

extern "C" int fsync(int descriptor) {
  using Fsync = int (*)(int);
  static const auto system = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  if (recording) calls.push_back("fsync " + pathOf(descriptor));
  return system(descriptor);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  using Rename = int (*)(const char*, const char*);
  static const auto system = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  if (recording) calls.push_back(std::string("rename ") + from + " " + to);
  return system(from, to);
}

namespace {

namespace fs = std::filesystem;

// A power cut after the rename must find the whole text under the name:
// the temporary is synced before the rename, the folder after it.
TEST(OutputFileSync, SyncsTheTemporaryBeforeTheRenameAndTheFolderAfter) {
  const fs::path folder =
      fs::canonical(fs::temp_directory_path()) / ("varnoke_sync_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string target = (folder / "checkpoint").string();
  calls.clear();
  recording = true;
  std::string problem;
  const bool written = varnoke::cli::replaceFile(target, "state\n", problem);
  recording = false;
  fs::remove_all(folder);
  ASSERT_TRUE(written) << problem;

  ASSERT_EQ(calls.size(), 3u);
  const std::string prefix = "fsync " + target + ".tmp-";
  EXPECT_EQ(calls[0].compare(0, prefix.size(), prefix), 0) << calls[0];
  const std::string temporary = calls[0].substr(6);
  EXPECT_EQ(calls[1], "rename " + temporary + " " + target);
  EXPECT_EQ(calls[2], "fsync " + folder.string());
}

}  // namespace
