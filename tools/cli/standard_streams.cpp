#include "tools/cli/standard_streams.h"

#include <cstdio>
#include <ios>
#include <string>

namespace varnoke::cli {

namespace {

constexpr std::size_t inputBlockSize = 1 << 16;

}  // namespace

BlocksFromStandardInput::BlocksFromStandardInput() : block_(inputBlockSize) {}

BlocksFromStandardInput::int_type BlocksFromStandardInput::underflow() {
  const std::size_t count = std::fread(block_.data(), 1, block_.size(), stdin);
  if (count == 0) {
    // The stream reading through this buffer turns the exception into badbit.
    if (std::ferror(stdin)) throw std::ios_base::failure("cannot read standard input");
    // The end of a terminal's input is no end for good: a later read, for
    // standard input named again, waits for more.
    std::clearerr(stdin);
    return traits_type::eof();
  }
  setg(block_.data(), block_.data(), block_.data() + count);
  return traits_type::to_int_type(block_[0]);
}

}  // namespace varnoke::cli
