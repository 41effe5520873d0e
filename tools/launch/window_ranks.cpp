/*
 * Gives a scan one interface for running on a single process or across the ranks of an MPI job.
 * The MPI form broadcasts text from rank 0 and gathers one result per rank back to it. These are
 * collective calls, so every rank must make the same calls in the same order, or the job waits
 * forever.
 */
#include "tools/launch/window_ranks.h"

#include <cmath>
#include <vector>

#include "varnoke/batch/evaluate_many.h"

#ifdef VARNOKE_WITH_MPI
#include <mpi.h>

#include "tools/optimize/islands_command.h"
#include "varnoke/islands/island_threads.h"
#endif

namespace varnoke::launch {

namespace {

class AloneRanks : public WindowRanks {
 public:
  int rank() const override { return 0; }
  int size() const override { return 1; }
  unsigned defaultThreads() const override { return defaultBatchThreads(); }
  std::string shared(const std::string& text) const override { return text; }
  void gather(bool computed, const SearchResult& mine, std::size_t,
              std::vector<std::pair<bool, SearchResult>>& all) const override {
    // The one result takes the place of rank 0's, so a caller handles it like a round of one rank.
    all.assign(1, {computed, mine});
  }
};

#ifdef VARNOKE_WITH_MPI
class MpiRanks : public WindowRanks {
 public:
  // startMpi runs in the initialiser list, before the body asks MPI for the number of ranks.
  MpiRanks() : rank_(optimize::startMpi()) { MPI_Comm_size(MPI_COMM_WORLD, &size_); }
  int rank() const override { return rank_; }
  int size() const override { return size_; }
  unsigned defaultThreads() const override {
    return defaultIslandThreads(MPI_COMM_WORLD, defaultBatchThreads());
  }
  std::string shared(const std::string& text) const override {
    unsigned long long length = text.size();
    // The length goes first because the other ranks need it to size their buffer; the text they
    // passed in themselves is ignored.
    MPI_Bcast(&length, 1, MPI_UNSIGNED_LONG_LONG, 0, MPI_COMM_WORLD);
    std::string received = rank_ == 0 ? text : std::string(length, '\0');
    MPI_Bcast(received.data(), static_cast<int>(length), MPI_CHAR, 0, MPI_COMM_WORLD);
    return received;
  }
  // Each result as vectorSize + 3 doubles: computed, objective,
  // evaluations (exact below 2^53), the vector (NaN without one).
  void gather(bool computed, const SearchResult& mine, std::size_t vectorSize,
              std::vector<std::pair<bool, SearchResult>>& all) const override {
    const std::size_t width = vectorSize + 3;
    // vectorSize must be the same on every rank, as it fixes the message length, and mine.x may
    // not be longer. For a vector of 6 each rank sends 9 doubles, and rank 2's begin at index 18
    // on rank 0.
    std::vector<double> packed(width, NAN);
    packed[0] = computed ? 1.0 : 0.0;
    packed[1] = mine.objective;
    packed[2] = static_cast<double>(mine.evaluations);
    for (std::size_t e = 0; e < mine.x.size(); ++e) packed[3 + e] = mine.x[e];
    // MPI_Gather uses the receive buffer on the root only, so the other ranks leave it empty and
    // end with an empty all.
    std::vector<double> received(rank_ == 0 ? width * size_ : 0);
    MPI_Gather(packed.data(), static_cast<int>(width), MPI_DOUBLE, received.data(),
               static_cast<int>(width), MPI_DOUBLE, 0, MPI_COMM_WORLD);
    all.clear();
    for (int r = 0; r < (rank_ == 0 ? size_ : 0); ++r) {
      const double* p = received.data() + width * r;
      SearchResult result;
      result.objective = p[1];
      result.evaluations = static_cast<std::uint64_t>(p[2]);
      // A NaN objective marks a result without a vector; its padding is not copied, so x stays
      // empty as it was on the sender.
      if (!std::isnan(p[1])) result.x.assign(p + 3, p + width);
      all.push_back({p[0] == 1.0, result});
    }
  }

 private:
  int rank_;
  int size_ = 1;
};
#endif

}  // namespace

std::unique_ptr<WindowRanks> windowRanks() {
#ifdef VARNOKE_WITH_MPI
  if (optimize::launchedByMpi()) return std::make_unique<MpiRanks>();
#endif
  return std::make_unique<AloneRanks>();
}

}  // namespace varnoke::launch
