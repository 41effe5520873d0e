// How the windows of a scan are shared out: among the ranks of an MPI job
// under mpirun, or all on this process. Windows go round the ranks in
// turn (window k to rank k mod ranks); after each round rank 0 holds the
// round's results, so that it prints and checkpoints them in order. A
// window's result depends on nothing but the window, so a scan gives the
// same lines on any number of ranks.
#pragma once

#include <memory>
#include <string>

#include "varnoke/mission_search/mission_search.h"

namespace varnoke::launch {

class WindowRanks {
 public:
  virtual ~WindowRanks() = default;
  virtual int rank() const = 0;
  virtual int size() const = 0;
  // Threads for this rank's evaluations when the user gives none.
  virtual unsigned defaultThreads() const = 0;
  // Rank 0's text (a checkpoint's, its status) on every rank.
  virtual std::string shared(const std::string& text) const = 0;
  // Hands this rank's result of the round to rank 0 (computed false: none),
  // which gets every rank's, in rank order, with whether each was computed.
  virtual void gather(bool computed, const SearchResult& mine, std::size_t vectorSize,
                      std::vector<std::pair<bool, SearchResult>>& all) const = 0;
};

// The ranks of the MPI job where the program was started by mpirun and
// built with MPI; this process alone otherwise.
std::unique_ptr<WindowRanks> windowRanks();

}  // namespace varnoke::launch
