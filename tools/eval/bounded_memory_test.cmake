# Runs varnoke eval on lines far beyond the line limit under a limit on its
# address space: an endless line (/dev/zero), which it must still be reading
# when the time is up, and a 5 MiB line between two vectors, which must give
# its own message while the vectors around it are evaluated.
#   cmake -DVARNOKE=<program> -DWORK_DIR=<folder> [-DMEMORY_LIMIT_KB=<kB>]
#         -P bounded_memory_test.cmake
# Without MEMORY_LIMIT_KB (a sanitized build, whose runtime reserves far more
# address space than any such limit) the runs are made without a limit.

cmake_minimum_required(VERSION 3.20)

set(limit "")
if(MEMORY_LIMIT_KB)
  set(limit "ulimit -v ${MEMORY_LIMIT_KB} && ")
endif()

function(fail label reason)
  message(FATAL_ERROR "${label}: ${reason}\n--- stdout:\n${out}--- stderr:\n${err}")
endfunction()

# timeout's status 124: the program was still running, and had neither
# failed nor run out of memory.
execute_process(COMMAND sh -c "${limit}exec timeout 3 \"$0\" eval --threads 2 /dev/zero" ${VARNOKE}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 124)
  fail("/dev/zero" "exit status ${status}, expected 124 from timeout")
endif()
if(NOT out STREQUAL "" OR NOT err STREQUAL "")
  fail("/dev/zero" "output before the line ended")
endif()

# Two vectors of the mission's search box, a 5 MiB line of digits between.
set(vector "-800 3.5 0.5 0.5 400 400 300 500 1500 0.3 0.3 0.3 0.3 0.3 2 2 2 2 0.5 0.5 0.5 0.5")
string(REPEAT "7" 5242880 longLine)
file(WRITE ${WORK_DIR}/long_line.txt "${vector}\n${longLine}\n${vector}\n")
unset(longLine)
execute_process(COMMAND sh -c "${limit}exec \"$0\" eval --threads 2 long_line.txt" ${VARNOKE}
  WORKING_DIRECTORY ${WORK_DIR}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 1)
  fail("long line" "exit status ${status}, expected 1")
endif()
if(NOT out MATCHES "^([0-9]+\\.[0-9]+)\nerror\n([0-9]+\\.[0-9]+)\n$"
   OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  fail("long line" "expected the vector's objective, error, the same objective")
endif()
if(NOT err STREQUAL "long_line.txt:2: line longer than 1048576 characters\n")
  fail("long line" "expected the one message for line 2")
endif()
