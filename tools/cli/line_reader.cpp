#include "tools/cli/line_reader.h"

#include <istream>
#include <limits>

namespace varnoke::cli {

bool readBoundedLine(std::istream& in, std::vector<char>& text, std::size_t& used, bool& tooLong) {
  // Room for the longest line, one character more to tell a longer one,
  // and the terminating zero that getline writes.
  const std::size_t room = maxLineLength + 2;
  if (text.size() < used + room) text.resize(used + room);
  in.getline(text.data() + used, static_cast<std::streamsize>(room));
  const auto extracted = static_cast<std::size_t>(in.gcount());
  if (in.bad() || (extracted == 0 && in.fail())) return false;
  std::size_t length = in.eof() ? extracted : extracted - 1;  // without the line break
  if (in.fail()) {
    // The buffer filled before the line ended: skip the rest of it.
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    length = room - 1;
  }
  tooLong = length > maxLineLength;
  if (!tooLong) used += length;
  return true;
}

}  // namespace varnoke::cli
