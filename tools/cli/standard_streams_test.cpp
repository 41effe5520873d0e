/*
 * Puts a temporary file in place of the process's standard input and reads it back line by line
 * through BlocksFromStandardInput.
 */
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

// Lines longer than a block, and a last line without its line break.
TEST(BlocksFromStandardInput, ReadsTheWholeInput) {
  // In blocks of 65536 bytes the first line ends within the fourth, and the 270012 bytes in all
  // take five.
  const std::vector<std::string> written = {std::string(200000, 'a'), "", "short",
                                            std::string(70000, 'b') + " end"};
  std::FILE* file = std::tmpfile();
  for (std::size_t i = 0; i < written.size(); ++i) {
    std::fputs(written[i].c_str(), file);
    if (i + 1 < written.size()) std::fputc('\n', file);
  }
  // Also flushes the text still buffered, which a read through the duplicated descriptor would
  // otherwise miss.
  std::rewind(file);
  const int savedInput = dup(fileno(stdin));
  dup2(fileno(file), fileno(stdin));

  BlocksFromStandardInput blocks;
  std::istream in(&blocks);
  std::vector<std::string> read;
  for (std::string line; std::getline(in, line);) read.push_back(line);
  const bool endedCleanly = in.eof() && !in.bad();

  // Standard input is put back before the checks, so that a failed one leaves it restored.
  dup2(savedInput, fileno(stdin));
  close(savedInput);
  std::clearerr(stdin);
  std::fclose(file);
  EXPECT_EQ(read, written);
  EXPECT_TRUE(endedCleanly);
}

}  // namespace
