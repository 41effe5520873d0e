#include "tools/cli/standard_streams.h"

#include <cstdio>
#include <ios>
#include <string>

namespace varnoke::cli {

namespace {

// The calling thread's line so far. The buffer has no put area of its own,
// so every character comes through overflow or xsputn to land here.
thread_local std::string pendingLine;

// Writes the first `length` characters collected and keeps the rest.
bool writeCollected(std::size_t length) {
  const bool written = std::fwrite(pendingLine.data(), 1, length, stderr) == length;
  pendingLine.erase(0, length);
  return written;
}

constexpr std::size_t inputBlockSize = 1 << 16;

}  // namespace

WholeLinesToStandardError::int_type WholeLinesToStandardError::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  pendingLine += traits_type::to_char_type(c);
  if (c == '\n' && !writeCollected(pendingLine.size())) return traits_type::eof();
  return c;
}

std::streamsize WholeLinesToStandardError::xsputn(const char* text, std::streamsize count) {
  pendingLine.append(text, static_cast<std::size_t>(count));
  const std::size_t lastBreak = pendingLine.rfind('\n');
  if (lastBreak != std::string::npos && !writeCollected(lastBreak + 1)) return 0;
  return count;
}

int WholeLinesToStandardError::sync() { return writeCollected(pendingLine.size()) ? 0 : -1; }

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
