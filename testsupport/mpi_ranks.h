// This process's place in the job, for the tests that mpirun starts.
#pragma once

#include <mpi.h>

namespace varnoke::testsupport {

// This process's rank in MPI_COMM_WORLD.
inline int rank() {
  int r = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &r);
  return r;
}

// The number of ranks in MPI_COMM_WORLD.
inline int ranks() {
  int n = 1;
  MPI_Comm_size(MPI_COMM_WORLD, &n);
  return n;
}

}  // namespace varnoke::testsupport
