# How the tests that run on several ranks are started: mpirun with a number
# of ranks, more ranks than cores allowed (CI may have two cores), and, for
# a build configured by root, as root too, which Open MPI refuses unless
# told.

set(VARNOKE_MPIRUN ${MPIEXEC_EXECUTABLE} ${MPIEXEC_NUMPROC_FLAG})
set(varnokeMpirunOptions ${MPIEXEC_PREFLAGS})
set(varnokeMpiEnvironment "")
execute_process(COMMAND ${MPIEXEC_EXECUTABLE} --version OUTPUT_VARIABLE mpirunVersion
  ERROR_QUIET)
if(mpirunVersion MATCHES "Open ?MPI|OpenRTE|open-mpi")
  list(APPEND varnokeMpirunOptions --oversubscribe)
  execute_process(COMMAND id -u OUTPUT_VARIABLE userId OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(userId STREQUAL "0")
    set(varnokeMpiEnvironment OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1)
  endif()
endif()
# Open MPI and the plug-ins it unloads keep memory to the end, in frames a
# leak report cannot even name: the sanitized MPI programs check every
# access but not leaks (the tests of the same code without MPI still do).
if(VARNOKE_SANITIZE)
  list(APPEND varnokeMpiEnvironment ASAN_OPTIONS=detect_leaks=0)
endif()

# varnoke_mpi_test(<name> <ranks> <program> [<argument>...])
# A test that runs the program on that many ranks, labelled mpi.
function(varnoke_mpi_test name ranks)
  add_test(NAME ${name} COMMAND ${VARNOKE_MPIRUN} ${ranks} ${varnokeMpirunOptions} ${ARGN}
    ${MPIEXEC_POSTFLAGS})
  varnoke_mpi_test_properties(${name} ${ranks})
endfunction()

# varnoke_mpi_test_properties(<name> <ranks>)
# The environment, labels and processor count of a test that starts
# mpirun itself: VARNOKE_MPIRUN_PREFIX, then the number of ranks and the
# program.
function(varnoke_mpi_test_properties name ranks)
  set_tests_properties(${name} PROPERTIES PROCESSORS ${ranks} LABELS mpi TIMEOUT 600
    ENVIRONMENT "${varnokeMpiEnvironment}")
endfunction()
set(VARNOKE_MPIRUN_PREFIX ${MPIEXEC_EXECUTABLE} ${varnokeMpirunOptions} ${MPIEXEC_NUMPROC_FLAG})
