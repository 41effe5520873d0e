#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "varnoke/islands/schedule.h"

namespace varnoke {

// What makes two jobs the same run, so that a checkpoint of one may resume
// the other: the problem, the seed, the number of islands and the exchange
// schedule. The budget, the stop conditions and the threads may differ.
struct RunIdentity {
  std::string problem;  // one word
  std::uint64_t seed = 1;
  int islands = 1;
  std::uint64_t exchangeEvery = 1;
  Topology topology = Topology::ring;
};

// "problem mission, seed 1, 3 islands, exchange every 100000 evaluations,
// ring", for messages.
std::string describeRun(const RunIdentity& run);

// The text of a checkpoint: a header, the run's identity, the state of
// every island, in island order, each with its length, and last a checksum
// of all that (FNV-1a, 64 bits).
std::string checkpointText(const RunIdentity& run, const std::vector<std::string>& states);

// The body of a checkpoint (all but its checksum line) with the checksum
// line that makes it whole, for tests and fuzzing of the parts after it.
std::string withChecksum(const std::string& body);

// The length (bytes) that no checkpoint of the run, with states of at most
// largestState bytes, can exceed.
std::size_t largestCheckpointSize(const RunIdentity& run, std::size_t largestState);

// The island states of a checkpoint.
//
// Given:
//   text       the checkpoint file's contents
//   expected   the run that means to resume from it
// Returned (function value):
//              the island states, in island order
//
// Out of domain: throws std::runtime_error with a message that says why, without the
// file's name (the caller puts it first):
//   "is not a varnoke checkpoint"                 another kind of file
//   "is a checkpoint of version 1, without a checksum, ..."
//                                                 an earlier program's
//   "is a checkpoint of version V, not 2"         a later program's
//   "is damaged: its checksum does not match its contents"
//   "is damaged or cut short"                     a part missing or altered
//   "was written by another run (...); this run is (...)"
// (a problem's name cut after 40 characters). The checksum is checked
// before anything after the header is read.
std::vector<std::string> readCheckpoint(const std::string& text, const RunIdentity& expected);

}  // namespace varnoke
