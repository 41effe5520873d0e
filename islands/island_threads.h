#pragma once

#include <mpi.h>

namespace varnoke {

// Threads for this rank's evaluations when the user does not say: the
// cores of its node shared among the node's ranks, the first ranks taking
// one more where they do not divide, at least one each. One rank a node
// gets every core.
//
// Given:
//   communicator   all ranks of the job (collective)
//   cores          cores of a node, >= 1
unsigned defaultIslandThreads(MPI_Comm communicator, unsigned cores);

}  // namespace varnoke
