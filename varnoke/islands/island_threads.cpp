/*
 * Splits the node's cores among the job's ranks that can share memory.
 */
#include "varnoke/islands/island_threads.h"

#include <algorithm>

namespace varnoke {

unsigned defaultIslandThreads(MPI_Comm communicator, unsigned cores) {
  MPI_Comm node = MPI_COMM_NULL;
  MPI_Comm_split_type(communicator, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &node);
  int localRanks = 1;
  MPI_Comm_size(node, &localRanks);
  MPI_Comm_free(&node);
  const auto ranks = static_cast<unsigned>(localRanks);
  // With cores 0 the quotient is 0, so max still gives one thread.
  return std::max(1u, (cores + ranks - 1) / ranks);
}

}  // namespace varnoke
