#include "tools/cli/standard_streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using varnoke::cli::BlocksFromStandardInput;
using varnoke::cli::WholeLinesToStandardError;

// Sends the C standard error stream into a temporary file for the life of
// the object.
class CapturedStandardError {
 public:
  CapturedStandardError() : file_(std::tmpfile()), saved_(dup(fileno(stderr))) {
    std::fflush(stderr);
    dup2(fileno(file_), fileno(stderr));
  }
  ~CapturedStandardError() {
    restore();
    std::fclose(file_);
  }

  // Everything written so far; standard error is restored.
  std::string text() {
    restore();
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, fileno(stderr));
    close(saved_);
    saved_ = -1;
  }

  std::FILE* file_;
  int saved_;
};

// As the varnoke program uses it: std::cout written by several threads at
// once, each line in pieces as the Lambert solver writes its report.
TEST(WholeLinesToStandardError, KeepsTheLinesOfConcurrentThreadsWhole) {
  const int threadCount = 4;
  const int linesPerThread = 2000;
  CapturedStandardError captured;
  WholeLinesToStandardError lines;
  std::streambuf* saved = std::cout.rdbuf(&lines);
  std::vector<std::thread> writers;
  for (int t = 0; t < threadCount; ++t) {
    writers.emplace_back([t] {
      for (int k = 0; k < linesPerThread; ++k) {
        std::cout << "thread " << t << ", line " << k << ", the end." << std::endl;
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  std::cout.rdbuf(saved);

  std::istringstream text(captured.text());
  std::map<int, int> nextLine;  // per thread
  std::string line;
  int lineCount = 0;
  while (std::getline(text, line)) {
    ++lineCount;
    int t = -1;
    int k = -1;
    char end[16] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d, line %d, the %15s", &t, &k, end), 3) << line;
    EXPECT_STREQ(end, "end.") << line;
    EXPECT_EQ(k, nextLine[t]++) << line;
  }
  EXPECT_EQ(lineCount, threadCount * linesPerThread);
}

TEST(WholeLinesToStandardError, FlushWritesAPartialLine) {
  CapturedStandardError captured;
  WholeLinesToStandardError lines;
  std::ostream out(&lines);
  out << "first\nsecond";
  const std::string beforeFlush = captured.text();
  EXPECT_EQ(beforeFlush, "first\n");

  CapturedStandardError again;
  out << std::flush;
  EXPECT_EQ(again.text(), "second");
}

// Lines longer than a block, and a last line without its line break.
TEST(BlocksFromStandardInput, ReadsTheWholeInput) {
  const std::vector<std::string> written = {std::string(200000, 'a'), "", "short",
                                            std::string(70000, 'b') + " end"};
  std::FILE* file = std::tmpfile();
  for (std::size_t i = 0; i < written.size(); ++i) {
    std::fputs(written[i].c_str(), file);
    if (i + 1 < written.size()) std::fputc('\n', file);
  }
  std::rewind(file);
  const int savedInput = dup(fileno(stdin));
  dup2(fileno(file), fileno(stdin));

  BlocksFromStandardInput blocks;
  std::istream in(&blocks);
  std::vector<std::string> read;
  for (std::string line; std::getline(in, line);) read.push_back(line);
  const bool endedCleanly = in.eof() && !in.bad();

  dup2(savedInput, fileno(stdin));
  close(savedInput);
  std::clearerr(stdin);
  std::fclose(file);
  EXPECT_EQ(read, written);
  EXPECT_TRUE(endedCleanly);
}

}  // namespace
