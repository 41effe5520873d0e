#include "varnoke/islands/checkpoint.h"

#include <sstream>
#include <stdexcept>

namespace varnoke {

namespace {

const char* const magic = "varnoke-islands-checkpoint";
constexpr int version = 1;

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
  text << "problem " << run.problem << ", seed " << run.seed << ", " << run.islands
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
         field;
}

std::string checkpointText(const RunIdentity& run, const std::vector<std::string>& states) {
  std::ostringstream text;
  text << magic << ' ' << version << '\n' << identityLine(run) << '\n';
  for (std::size_t island = 0; island < states.size(); ++island) {
    text << "island " << island << ' ' << states[island].size() << '\n' << states[island] << '\n';
  }
  text << "end\n";
  return text.str();
}

std::vector<std::string> readCheckpoint(const std::string& text, const RunIdentity& expected) {
  std::istringstream in(text);
  std::string word;
  int fileVersion = 0;
  if (!(in >> word) || word != magic) throw std::runtime_error("is not a varnoke checkpoint");
  if (!(in >> fileVersion)) damaged();
  if (fileVersion != version) {
    throw std::runtime_error("is a checkpoint of version " + std::to_string(fileVersion) +
                             ", not " + std::to_string(version));
  }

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
