#include "varnoke/islands/checkpoint.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace varnoke {

namespace {

const char* const magic = "varnoke-islands-checkpoint";
constexpr int version = 2;

// The last line: "checksum " and 16 hex digits.
const std::string checksumWord = "checksum ";
constexpr std::size_t checksumLineLength = 9 + 16 + 1;

// FNV-1a of 64 bits: any change of one byte changes it, and any other
// change goes unseen with a chance of about 2^-64; that is all a check
// against damage needs (it is no defence against a forger, who can
// recompute it, nor meant to be). Six lines instead of a library.
std::uint64_t fnv1a(const char* bytes, std::size_t count) {
  std::uint64_t hash = 14695981039346656037u;
  for (std::size_t i = 0; i < count; ++i) {
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211u;
  }
  return hash;
}

std::string checksumLine(const std::string& body) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx",
                static_cast<unsigned long long>(fnv1a(body.data(), body.size())));
  return checksumWord + digits + '\n';
}

// A name from a file as a message shows it: cut after 40 characters and
// marked "...", as the tools cut a token they quote, so that a message
// stays short whatever the file holds. The cut moves back to the start of
// a UTF-8 sequence (at most three continuation bytes) rather than split
// one.
std::string cutName(const std::string& name) {
  constexpr std::size_t longest = 40;
  if (name.size() <= longest) return name;
  std::size_t cut = longest;
  const auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  while (cut > longest - 3 && isContinuation(name[cut])) --cut;
  return name.substr(0, cut) + "...";
}

// The identity as it stands in the file: one line of words.
std::string identityLine(const RunIdentity& run) {
  std::ostringstream line;
  line << "run " << run.problem << ' ' << run.seed << ' ' << run.islands << ' ' << run.exchangeEvery
       << ' ' << topologyName(run.topology);
  return line.str();
}

[[noreturn]] void damaged() { throw std::runtime_error("is damaged or cut short"); }

}  // namespace

std::string describeRun(const RunIdentity& run) {
  std::ostringstream text;
  text << "problem " << cutName(run.problem) << ", seed " << run.seed << ", " << run.islands
       << (run.islands == 1 ? " island" : " islands") << ", exchange every " << run.exchangeEvery
       << " evaluations, " << topologyName(run.topology);
  return text.str();
}

std::size_t largestCheckpointSize(const RunIdentity& run, std::size_t largestState) {
  // Each line but the states': words and numbers of at most 26 characters
  // (the magic word, a 64-bit count in decimal), the problem's name aside.
  constexpr std::size_t field = 27;
  const std::size_t islands = static_cast<std::size_t>(run.islands);
  return 2 * field + 5 * field + run.problem.size() + islands * (3 * field + largestState + 1) +
         field + checksumLineLength;
}

std::string checkpointText(const RunIdentity& run, const std::vector<std::string>& states) {
  std::ostringstream text;
  text << magic << ' ' << version << '\n' << identityLine(run) << '\n';
  for (std::size_t island = 0; island < states.size(); ++island) {
    text << "island " << island << ' ' << states[island].size() << '\n' << states[island] << '\n';
  }
  text << "end\n";
  const std::string body = text.str();
  return body + checksumLine(body);
}

std::string withChecksum(const std::string& body) { return body + checksumLine(body); }

std::vector<std::string> readCheckpoint(const std::string& text, const RunIdentity& expected) {
  std::istringstream in(text);
  std::string word;
  int fileVersion = 0;
  if (!(in >> word) || word != magic) throw std::runtime_error("is not a varnoke checkpoint");
  if (!(in >> fileVersion)) damaged();
  if (fileVersion == 1) {
    throw std::runtime_error(
        "is a checkpoint of version 1, without a checksum, which this program no longer reads "
        "(start the run again)");
  }
  if (fileVersion != version) {
    throw std::runtime_error("is a checkpoint of version " + std::to_string(fileVersion) +
                             ", not " + std::to_string(version));
  }
  // The checksum first, so that nothing of a damaged file is taken in.
  if (text.size() < checksumLineLength || text.back() != '\n' ||
      text.compare(text.size() - checksumLineLength, checksumWord.size(), checksumWord) != 0) {
    damaged();
  }
  const std::string body = text.substr(0, text.size() - checksumLineLength);
  if (text.compare(body.size(), checksumLineLength, checksumLine(body)) != 0) {
    throw std::runtime_error("is damaged: its checksum does not match its contents");
  }
  in.str(body);
  in >> word >> fileVersion;

  RunIdentity found;
  std::string topology;
  in >> word >> found.problem >> found.seed >> found.islands >> found.exchangeEvery >> topology;
  if (!in || word != "run" || !parseTopology(topology, found.topology) || found.islands < 1 ||
      found.exchangeEvery < 1) {
    damaged();
  }
  if (identityLine(found) != identityLine(expected)) {
    throw std::runtime_error("was written by another run (" + describeRun(found) +
                             "); this run is (" + describeRun(expected) + ")");
  }

  std::vector<std::string> states(static_cast<std::size_t>(found.islands));
  for (std::size_t island = 0; island < states.size(); ++island) {
    std::size_t index = 0;
    std::size_t length = 0;
    if (!(in >> word >> index >> length) || word != "island" || index != island ||
        in.get() != '\n' || length > text.size()) {
      damaged();
    }
    states[island].resize(length);
    if (!in.read(&states[island][0], static_cast<std::streamsize>(length)) || in.get() != '\n') {
      damaged();
    }
  }
  if (!(in >> word) || word != "end" || (in >> word)) damaged();
  return states;
}

}  // namespace varnoke
