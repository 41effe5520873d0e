#pragma once

#include <mpi.h>

namespace varnoke {

// Threads for this rank's evaluations when the user does not say: the
// cores of its node shared among the node's ranks, rounded up, the same for
// every rank of the node. The ranks step in lockstep, each with a batch of
// the same size, so a rank with fewer threads than the others would hold
// them all up; a node of 15 cores gives 8 ranks 2 threads each. One rank a
// node gets every core.
//
// Given:
//   communicator   all ranks of the job (collective)
//   cores          cores of a node, >= 1
unsigned defaultIslandThreads(MPI_Comm communicator, unsigned cores);

}  // namespace varnoke
