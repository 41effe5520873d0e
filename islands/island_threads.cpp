/*
 * Groups the job's ranks by shared-memory node and divides one node's cores among the ranks found
 * there.
 */
#include "islands/island_threads.h"

#include <algorithm>

namespace varnoke {

unsigned defaultIslandThreads(MPI_Comm communicator, unsigned cores) {
  MPI_Comm node = MPI_COMM_NULL;
  MPI_Comm_split_type(communicator, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &node);
  int localRank = 0;
  int localRanks = 1;
  MPI_Comm_rank(node, &localRank);
  MPI_Comm_size(node, &localRanks);
  MPI_Comm_free(&node);
  const auto ranks = static_cast<unsigned>(localRanks);
  const auto index = static_cast<unsigned>(localRank);
  // 10 cores for 4 ranks give 3, 3, 2 and 2.
  return std::max(1u, cores / ranks + (index < cores % ranks ? 1u : 0u));
}

}  // namespace varnoke
