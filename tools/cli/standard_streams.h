// A stream buffer over the C standard input for the varnoke program, which
// keeps the C++ standard streams synchronised with the C ones and yet reads
// fast.
#pragma once

#include <cstddef>
#include <streambuf>
#include <vector>

namespace varnoke::cli {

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
