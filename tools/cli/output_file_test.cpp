#include "tools/cli/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using varnoke::cli::OutputFile;
using varnoke::cli::replaceFile;

// A folder of its own per test, removed afterwards.
class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("varnoke_output_file_" + std::to_string(getpid()) + "_" + test->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  // The names in the folder, sorted, one a line.
  std::string listing() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    std::string text;
    for (const std::string& name : names) text += name + '\n';
    return text;
  }

  fs::path folder_;
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The text that a reader of a pipe gets, read on a thread of its own.
std::future<std::string> drain(int descriptor) {
  return std::async(std::launch::async, [descriptor] {
    std::string text;
    char block[4096];
    for (ssize_t n; (n = read(descriptor, block, sizeof block)) > 0;) text.append(block, n);
    close(descriptor);
    return text;
  });
}

// The process id of a process that has ended.
pid_t endedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

std::string hostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

TEST_F(OutputFileTest, ReplacesARegularFileWholeAndLeavesNothingElse) {
  writeText(path("out.txt"), "old");
  std::string problem;
  ASSERT_TRUE(replaceFile(path("out.txt"), "new text\n", problem)) << problem;
  EXPECT_EQ(contents(path("out.txt")), "new text\n");
  EXPECT_EQ(listing(), "out.txt\n");
}

TEST_F(OutputFileTest, KeepsTheOldFileWhenNotCommitted) {
  writeText(path("out.txt"), "old");
  {
    OutputFile file(path("out.txt"));
    std::string problem;
    ASSERT_TRUE(file.open(problem)) << problem;
    // More than the buffer holds, so that the temporary exists.
    file.stream() << std::string(1 << 20, 'x');
    EXPECT_NE(listing(), "out.txt\n");
  }
  EXPECT_EQ(contents(path("out.txt")), "old");
  EXPECT_EQ(listing(), "out.txt\n");
}

TEST_F(OutputFileTest, CreatesNothingBeforeTheFirstTextLeavesTheBuffer) {
  OutputFile file(path("out.txt"));
  std::string problem;
  ASSERT_TRUE(file.open(problem)) << problem;
  file.stream() << "header\n";
  EXPECT_EQ(listing(), "");
  ASSERT_TRUE(file.commit(problem)) << problem;
  EXPECT_EQ(contents(path("out.txt")), "header\n");
}

// A link planted where the writer of earlier versions put its temporary,
// NAME.tmp.PID: the file it points to must not be written.
TEST_F(OutputFileTest, NeverWritesThroughALinkPlantedAtATemporaryName) {
  writeText(path("victim"), "precious");
  fs::create_symlink(path("victim"), path("out.txt.tmp." + std::to_string(getpid())));
  std::string problem;
  ASSERT_TRUE(replaceFile(path("out.txt"), "text", problem)) << problem;
  EXPECT_EQ(contents(path("victim")), "precious");
  EXPECT_EQ(contents(path("out.txt")), "text");
  EXPECT_FALSE(fs::is_symlink(path("out.txt")));
}

TEST_F(OutputFileTest, ReplacesTheFileALinkPointsToAndKeepsTheLink) {
  writeText(path("real.txt"), "old");
  fs::create_symlink("real.txt", path("link.txt"));
  std::string problem;
  ASSERT_TRUE(replaceFile(path("link.txt"), "new", problem)) << problem;
  EXPECT_TRUE(fs::is_symlink(path("link.txt")));
  EXPECT_EQ(contents(path("real.txt")), "new");
  EXPECT_EQ(listing(), "link.txt\nreal.txt\n");
}

TEST_F(OutputFileTest, WritesThroughAFifo) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  std::future<std::string> read = std::async(std::launch::async, [this] {
    std::ifstream in(path("fifo"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  std::string problem;
  EXPECT_TRUE(replaceFile(path("fifo"), "through the fifo", problem)) << problem;
  EXPECT_EQ(read.get(), "through the fifo");
  struct stat status = {};
  ASSERT_EQ(lstat(path("fifo").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(listing(), "fifo\n");
}

// A link to /proc/self/fd/N names whatever the descriptor is: here a pipe.
TEST_F(OutputFileTest, WritesThroughALinkToADescriptor) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::future<std::string> read = drain(ends[0]);
  fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), path("out.txt"));
  std::string problem;
  EXPECT_TRUE(replaceFile(path("out.txt"), "into the pipe", problem)) << problem;
  close(ends[1]);
  EXPECT_EQ(read.get(), "into the pipe");
  EXPECT_TRUE(fs::is_symlink(path("out.txt")));
  EXPECT_EQ(listing(), "out.txt\n");
}

TEST_F(OutputFileTest, WritesThroughACharacterDevice) {
  if (geteuid() != 0) GTEST_SKIP() << "mknod of a character device needs root";
  // The null device's numbers, 1 and 3, as Linux gives them.
  ASSERT_EQ(mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
  std::string problem;
  EXPECT_TRUE(replaceFile(path("null"), "gone", problem)) << problem;
  struct stat status = {};
  ASSERT_EQ(lstat(path("null").c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(listing(), "null\n");
}

TEST_F(OutputFileTest, GivesDashToStandardOutputWhenThereIsOne) {
  std::ostringstream standardOutput;
  OutputFile file("-", &standardOutput);
  std::string problem;
  ASSERT_TRUE(file.open(problem)) << problem;
  EXPECT_FALSE(file.replaces());
  file.stream() << "on standard output";
  EXPECT_TRUE(file.commit(problem)) << problem;
  EXPECT_EQ(standardOutput.str(), "on standard output");
}

// Names that no file is written to, each with the reason given; nothing
// under them changes.
struct RefusedCase {
  const char* name;
  const char* problem;
};

TEST_F(OutputFileTest, RefusesWhatIsNoFileToWrite) {
  fs::create_directory(path("folder"));
  fs::create_symlink("nowhere", path("dangling"));
  const RefusedCase cases[] = {
      {"folder", "a directory"},
      {"dangling", "a symbolic link to nothing, not followed"},
      {"missing/out.txt", "No such file or directory"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    EXPECT_FALSE(replaceFile(path(c.name), "text", problem));
    EXPECT_EQ(problem, c.problem);
  }
  EXPECT_TRUE(fs::is_symlink(path("dangling")));
  EXPECT_FALSE(fs::exists(path("nowhere")));
  EXPECT_EQ(listing(), "dangling\nfolder\n");
}

TEST_F(OutputFileTest, RefusesABlockDevice) {
  if (geteuid() != 0) GTEST_SKIP() << "mknod of a block device needs root";
  // A loop device's numbers; the node is never opened.
  ASSERT_EQ(mknod(path("disk").c_str(), S_IFBLK | 0600, makedev(7, 0)), 0) << std::strerror(errno);
  std::string problem;
  EXPECT_FALSE(replaceFile(path("disk"), "text", problem));
  EXPECT_EQ(problem, "a block device, not written");
}

// What a process killed mid-write (kill -9, a power cut) left: only the
// temporaries of this file, by this naming, of a process of this host that
// is gone, are removed.
TEST_F(OutputFileTest, RemovesOnlyStaleTemporariesOfItsOwn) {
  const std::string host = hostName();
  const std::string gone = std::to_string(endedProcess());
  const std::string stale = "out.txt.tmp-" + host + "-" + gone + "-AbC123";
  const std::string kept[] = {
      "out.txt.tmp-" + host + "-1-AbC123",               // a process that runs (init)
      "out.txt.tmp-other.host-" + gone + "-AbC123",      // another host's
      "other.txt.tmp-" + host + "-" + gone + "-AbC123",  // another file's
      "out.txt.tmp-" + host + "-" + gone + "-AbC12",     // not this naming
      "out.txt.tmp." + gone,                             // the naming of earlier versions
  };
  writeText(path(stale), "left");
  for (const std::string& name : kept) writeText(path(name), "kept");
  std::string problem;
  ASSERT_TRUE(replaceFile(path("out.txt"), "text", problem)) << problem;
  EXPECT_FALSE(fs::exists(path(stale)));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(path(name))) << name;
}

}  // namespace
