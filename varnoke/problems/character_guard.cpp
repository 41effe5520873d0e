#include "varnoke/problems/detail/character_guard.h"

#include <cstdio>
#include <vector>

namespace varnoke {
namespace detail {

namespace {

// One code point of UTF-8 text, decoded as liberally as the reader does
// (overlong forms included); a byte that begins no whole sequence is taken
// alone, and the reader refuses it.
struct CodePoint {
  char32_t value;
  std::size_t size;  // bytes
};

CodePoint decodeAt(std::string_view text, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c < 0xC0 || c >= 0xF8) return {c, 1};
  const std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  if (i + extra >= text.size()) return {c, 1};
  char32_t point = c & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return {c, 1};
    point = (point << 6) | (next & 0x3F);
  }
  return {point, extra + 1};
}

std::string codeName(char32_t point) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point));
  return code;
}

enum class Context { outside, comment, basic, multiLineBasic, literal, multiLineLiteral };

// A walk through TOML text that knows, for each character, whether it
// stands in a string (and which kind), a comment or between them, and
// counts lines, brackets and the parts of keys. Strings end as the reader
// ends them; a run of three to five quotes closes a multi-line string,
// the first ones being its last characters.
class Walk {
 public:
  explicit Walk(std::string_view text) : text_(text) {}

  bool more() const { return at_ < text_.size(); }
  // Whether the next character follows a backslash in a basic string.
  bool escaped() const { return escaped_; }
  std::size_t line() const { return line_; }
  Context context() const { return context_; }
  int nesting() const { return static_cast<int>(opened_.size()) + dots_; }
  std::size_t innermostOpened() const { return opened_.empty() ? 0 : opened_.back(); }

  // The next character, whose context context() tells; advances past it
  // and past what it opens or closes.
  std::string_view next();

 private:
  // The quotes in a row from here, counted up to 6: enough to tell an
  // opening or closing three from the five a closing may take, and no more,
  // so that a long run of quotes is walked in linear time.
  std::size_t quotes(char quote) const {
    std::size_t run = 0;
    while (run < 6 && at_ + run < text_.size() && text_[at_ + run] == quote) ++run;
    return run;
  }
  std::string_view take(std::size_t size) {
    const std::string_view taken = text_.substr(at_, size);
    at_ += size;
    return taken;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  Context context_ = Context::outside;
  bool escaped_ = false;             // the previous character was a backslash in a basic string
  std::vector<std::size_t> opened_;  // lines of the brackets and braces open
  int dots_ = 0;                     // dots of the key being read
};

std::string_view Walk::next() {
  const char c = text_[at_];
  if (c == '\n') {
    ++line_;
    if (context_ == Context::comment || context_ == Context::basic ||
        context_ == Context::literal) {
      context_ = Context::outside;  // an unclosed string; the reader refuses it
    }
    if (context_ == Context::outside) dots_ = 0;
    escaped_ = false;
    return take(1);
  }
  switch (context_) {
    case Context::outside:
      if (c == '#') {
        context_ = Context::comment;
      } else if (c == '"' || c == '\'') {
        const bool multiLine = quotes(c) >= 3;
        context_ = c == '"' ? (multiLine ? Context::multiLineBasic : Context::basic)
                            : (multiLine ? Context::multiLineLiteral : Context::literal);
        return take(multiLine ? 3 : 1);
      } else if (c == '[' || c == '{') {
        opened_.push_back(line_);
        dots_ = 0;
      } else if (c == ']' || c == '}') {
        if (!opened_.empty()) opened_.pop_back();
        dots_ = 0;
      } else if (c == '=' || c == ',') {
        dots_ = 0;
      } else if (c == '.') {
        ++dots_;
      }
      break;
    case Context::basic:
    case Context::multiLineBasic:
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        const std::size_t run = quotes('"');
        if (context_ == Context::basic) {
          context_ = Context::outside;
        } else if (run >= 3) {
          context_ = Context::outside;
          return take(run <= 5 ? run : 3);
        }
      }
      break;
    case Context::literal:
      if (c == '\'') context_ = Context::outside;
      break;
    case Context::multiLineLiteral:
      if (c == '\'' && quotes('\'') >= 3) {
        const std::size_t run = quotes('\'');
        context_ = Context::outside;
        return take(run <= 5 ? run : 3);
      }
      break;
    case Context::comment:
      break;
  }
  return take(decodeAt(text_, at_).size);
}

}  // namespace

// toml++ 3.3's is_non_ascii_horizontal_whitespace, for c in [U+00A0,
// U+FEFF], takes child = (c - 0xA0) / 0x3FA and returns false where bit
// child of 0x7FFFFFFFFFFFF75E is set; of the clear bits, children 5 and 7
// have their cases, and children 0, 11 and 63 reach the unreachable default
// unless c is U+00A0, U+3000 or U+FEFF: child 0 is U+00A0..U+0499, child 11
// U+2C5E..U+3057 and child 63 U+FB26..U+FEFF.
bool readsSafely(char32_t c) {
  if (c == 0xA0 || c == 0x3000 || c == 0xFEFF) return true;
  return !((c >= 0xA1 && c <= 0x499) || (c >= 0x2C5E && c <= 0x3057) ||
           (c >= 0xFB26 && c <= 0xFEFE));
}

std::optional<std::string> readerText(std::string_view text, Faults& faults) {
  std::string safe;
  safe.reserve(text.size());
  Walk walk(text);
  while (walk.more()) {
    const Context context = walk.context();
    const std::size_t line = walk.line();
    const bool escape = walk.escaped();
    const std::string_view piece = walk.next();
    if (walk.nesting() > maxProblemNesting) {
      faults.add(lineRegion(line), "",
                 "nested deeper than the limit of " + std::to_string(maxProblemNesting) +
                     " (brackets and braces open and the dots of a key)");
      return std::nullopt;
    }
    const CodePoint point = decodeAt(piece, 0);
    const bool inBasic = context == Context::basic || context == Context::multiLineBasic;
    if (point.size == 1 || readsSafely(point.value)) {
      safe += piece;
      continue;
    }
    const std::string code = codeName(point.value);
    if (context == Context::comment) {
      safe += '?';
    } else if (inBasic && !escape) {
      safe += "\\u" + code.substr(2);
    } else {
      const char* why =
          context == Context::outside ? "outside a string or comment, where TOML does not allow it"
          : escape                    ? "after a backslash, where an escape must stand"
                   : "in a literal string, which the TOML reader cannot take safely: write the "
                     "string in double quotes";
      faults.add(lineRegion(line), "", "the character " + code + " stands " + why);
      return std::nullopt;
    }
  }
  return safe;
}

std::size_t openedBracketLine(std::string_view text, std::size_t line) {
  Walk walk(text);
  while (walk.more() && walk.line() < line) walk.next();
  return walk.line() == line ? walk.innermostOpened() : 0;
}

}  // namespace detail
}  // namespace varnoke
