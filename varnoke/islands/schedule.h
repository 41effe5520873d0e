#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnoke {

// Who sends its best to whom at an exchange: in a ring island r to island
// r + 1 (the last to the first), fully connected every island to every
// other.
enum class Topology { ring, full };

// "ring" or "full" for a topology, and back; false for another word.
const char* topologyName(Topology topology);
bool parseTopology(const std::string& word, Topology& topology);

// The islands whose best island `island` takes at an exchange, in the
// order it takes them (lowest first in a full topology). Never island
// itself: a job of one island exchanges nothing.
//
// Given:
//   island     0 <= island < islands
//   islands    number of islands, >= 1
std::vector<int> migrationSources(int island, int islands, Topology topology);

// The share of a total evaluation budget that one island spends: the
// total split as evenly as whole evaluations allow, the first islands
// taking one more where it does not divide.
//
// Given:
//   total      evaluations of all islands together
//   island     0 <= island < islands
//   islands    number of islands, >= 1
std::uint64_t islandBudget(std::uint64_t total, int island, int islands);

// The seed of one island's optimiser: island 0 takes the job's seed itself,
// so that a job of one island is the single-machine run of that seed; the
// others take well-mixed values of the seed and their number.
std::uint64_t islandSeed(std::uint64_t seed, int island);

// Whether an island that went from `before` to `after` evaluations of its
// own in one step has passed an exchange point: a multiple of `every`
// (>= 1).
bool passesExchange(std::uint64_t before, std::uint64_t after, std::uint64_t every);

}  // namespace varnoke
