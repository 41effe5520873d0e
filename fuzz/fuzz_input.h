// What every fuzz target shares: the fuzzer's bytes read as the values a
// target needs, and the check that ends a run with a report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace varnoke::fuzz {

// Reads values off the front of the fuzzer's input; once it is used up,
// every value reads as zero, so that any input, the empty one included,
// makes a whole case.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next sizeof(T) bytes as a T of any trivially copyable type, every
  // bit pattern included (NaN payloads, subnormals, enum values that name
  // no enumerator).
  template <typename T>
  T next() {
    T value;
    std::memset(&value, 0, sizeof value);
    const std::size_t count = sizeof value < size_ ? sizeof value : size_;
    std::memcpy(&value, data_, count);
    data_ += count;
    size_ -= count;
    return value;
  }

  // A number from 0 to count - 1, from one byte; count from 1 to 256.
  unsigned below(unsigned count) { return next<std::uint8_t>() % count; }

  std::size_t remaining() const { return size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// Ends the run, which the fuzzer reports with the input, when a property
// that must hold for every input does not.
inline void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// The input split at zero bytes into words for a command line, at most
// `most` of them, those that would give one of `fileOptions` a value left
// out, so that no run reads or writes a file the input names.
inline std::vector<std::string> commandWords(const std::uint8_t* data, std::size_t size,
                                             std::size_t most,
                                             const std::vector<std::string>& fileOptions) {
  // The forms in which an option gets its value: "--name value",
  // "--name=value" and, for a one-letter option, "-xvalue".
  const auto givesAValue = [&fileOptions](const std::string& word) {
    for (const std::string& option : fileOptions) {
      const bool oneLetter = option.size() == 2;
      if (word == option || word.rfind(option + "=", 0) == 0 ||
          (oneLetter && word.rfind(option, 0) == 0)) {
        return true;
      }
    }
    return false;
  };
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i <= size && words.size() < most; ++i) {
    if (i == size || data[i] == 0) {
      if (!givesAValue(word)) words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  return words;
}

// The options of a command that take a file, read from its own help text:
// the names on every line of its option list, "  --name VALUE  what it
// does" or "  -x, --name VALUE  ...", whose VALUE is FILE or CHART. `run`
// is the command's entry point, (arguments, standard input, results,
// messages), and prints the help for --help. Ends the run when there are
// none, since a help text of another form would otherwise let every input
// name files.
template <typename Command>
std::vector<std::string> fileOptionsOf(const Command& run) {
  std::istringstream in;
  std::ostringstream help;
  std::ostringstream messages;
  run(std::vector<std::string>{"--help"}, in, help, messages);
  std::vector<std::string> options;
  std::istringstream lines(help.str());
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != ' ') continue;
    std::istringstream words(line);
    std::vector<std::string> names;
    std::string word;
    while (words >> word && word[0] == '-') {
      if (word.back() == ',') word.pop_back();
      names.push_back(word);
    }
    if (word == "FILE" || word == "CHART")
      options.insert(options.end(), names.begin(), names.end());
  }
  check(!options.empty(), "no option that takes a file in the command's help text");
  return options;
}

// Bit-for-bit equality of two doubles: NaN equals the same NaN, -0 differs
// from 0.
inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace varnoke::fuzz
