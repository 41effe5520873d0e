/*
 * Pure functions of their arguments with no shared state, so an island can work out its own
 * sources, budget, seed and exchange points without asking the others.
 */
#include "varnoke/islands/schedule.h"

namespace varnoke {

const char* topologyName(Topology topology) { return topology == Topology::ring ? "ring" : "full"; }

bool parseTopology(const std::string& word, Topology& topology) {
  if (word == "ring") {
    topology = Topology::ring;
  } else if (word == "full") {
    topology = Topology::full;
  } else {
    return false;
  }
  return true;
}

std::vector<int> migrationSources(int island, int islands, Topology topology) {
  std::vector<int> sources;
  if (islands < 2) return sources;
  if (topology == Topology::ring) {
    // Adding islands before the remainder keeps the dividend from going negative: island 0 of 4
    // gives (0 + 4 - 1) % 4 = 3.
    sources.push_back((island + islands - 1) % islands);
    return sources;
  }
  for (int other = 0; other < islands; ++other) {
    if (other != island) sources.push_back(other);
  }
  return sources;
}

std::uint64_t islandBudget(std::uint64_t total, int island, int islands) {
  const auto count = static_cast<std::uint64_t>(islands);
  const auto index = static_cast<std::uint64_t>(island);
  return total / count + (index < total % count ? 1 : 0);
}

// The finaliser of the SplitMix64 generator: consecutive inputs give
// unrelated outputs.
std::uint64_t islandSeed(std::uint64_t seed, int island) {
  if (island == 0) return seed;
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(island);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

bool passesExchange(std::uint64_t before, std::uint64_t after, std::uint64_t every) {
  // Comparing quotients also catches a step that jumps over a multiple: 150 to 250 with every 100
  // gives 2 > 1. Several multiples crossed in one step still count as one exchange.
  return after / every > before / every;
}

}  // namespace varnoke
