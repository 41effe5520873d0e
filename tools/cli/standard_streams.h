// Stream buffers over the C standard streams for the varnoke program, which
// keeps the C++ standard streams synchronised with them (so that several
// threads may write to std::cout at once) and yet reads and reports fast.
#pragma once

#include <cstddef>
#include <streambuf>
#include <vector>

namespace varnoke::cli {

// A stream buffer that writes to the C standard error stream a whole line
// at a time, each line with a single write, so that lines that several
// threads write through one stream at once never mix. Every thread
// collects its own line; a flush writes what it has collected so far.
class WholeLinesToStandardError : public std::streambuf {
 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;
};

// A stream buffer that reads the C standard input stream a block at a
// time, where std::cin, kept synchronised, takes a C call per character.
// For one thread; nothing else may read standard input meanwhile.
class BlocksFromStandardInput : public std::streambuf {
 public:
  BlocksFromStandardInput();

 protected:
  int_type underflow() override;

 private:
  std::vector<char> block_;
};

}  // namespace varnoke::cli
