# Runs varnoke eval on a file, on standard input and on standard input named
# twice, and checks what comes out: one line per vector on standard output,
# in order, and everything else, the Lambert report included, on standard error.
#   cmake -DVARNOKE=<program> -DINPUT=<file> -P end_to_end_test.cmake

cmake_minimum_required(VERSION 3.20)

get_filename_component(inputName ${INPUT} NAME)

function(fail label reason)
  message(FATAL_ERROR "${label}: ${reason}\n--- stdout:\n${out}--- stderr:\n${err}")
endfunction()

function(checkRun label source)
  if(NOT status EQUAL 1)
    fail(${label} "exit status ${status}, expected 1")
  endif()
  string(REGEX MATCHALL "[^\n]*\n" lines "${out}")
  list(LENGTH lines lineCount)
  if(NOT lineCount EQUAL 3)
    fail(${label} "${lineCount} output lines, expected 3")
  endif()
  list(GET lines 0 sound)
  list(GET lines 1 short)
  list(GET lines 2 noArcTime)
  if(NOT sound MATCHES "^[0-9]+\\.[0-9]+(e[-+][0-9]+)?\n$")
    fail(${label} "the sound vector gave no finite objective")
  endif()
  if(NOT short STREQUAL "error\n")
    fail(${label} "the short vector did not fail")
  endif()
  if(NOT noArcTime STREQUAL "nan\n")
    fail(${label} "the vector without arc time did not give nan")
  endif()
  string(FIND "${err}" "${source}:6: expected 22 numbers, found 21" at)
  if(at EQUAL -1)
    fail(${label} "no message for line 6 of ${source}")
  endif()
  string(FIND "${err}" "ERROR in Lambert Solver: Negative Time in input." at)
  if(at EQUAL -1)
    fail(${label} "the Lambert solver's report is missing")
  endif()
endfunction()

execute_process(COMMAND ${VARNOKE} eval ${INPUT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
checkRun("file" "${inputName}")
set(fromFile "${out}")

execute_process(COMMAND ${VARNOKE} eval INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
checkRun("standard input" "<stdin>")
if(NOT out STREQUAL fromFile)
  fail("standard input" "results differ from those of the file")
endif()

# Standard input named twice: read to its end the first time, found at its
# end the second, as cat - - does.
execute_process(COMMAND ${VARNOKE} eval - - INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
checkRun("standard input twice" "<stdin>")
if(NOT out STREQUAL fromFile)
  fail("standard input twice" "results differ from those of the file")
endif()
