# Runs varnoke eval --threads N for N = 1, 2, 3 on one file of many vectors
# with a malformed line in the middle and checks that standard output is
# the same text every time, one line per vector in input order, and that
# standard error holds whole lines only: the message for the malformed
# line and one Lambert solver report per vector that leaves an arc no time.
#   cmake -DVARNOKE=<program> -DWORK_DIR=<folder> -P threads_end_to_end_test.cmake

cmake_minimum_required(VERSION 3.20)

set(lineCount 800)
set(malformedLine 400)
set(input ${WORK_DIR}/threads_vectors.txt)

# Vectors with departure epochs half a day apart, from -800 down. Every
# eighth, from the fourth line on, flies its first manoeuvre at the very
# end of its leg (fraction 1), which leaves that leg's Lambert arc, and
# only that one, no time. The malformed line lacks the last plane angle.
set(text "")
set(noArcTimeCount 0)
math(EXPR last "${lineCount} - 1")
foreach(k RANGE ${last})
  math(EXPR line "${k} + 1")
  math(EXPR halfDays "${k} * 5")
  math(EXPR epochTenths "8000 - ${halfDays}")
  math(EXPR whole "${epochTenths} / 10")
  math(EXPR tenth "${epochTenths} % 10")
  set(epoch "-${whole}.${tenth}")
  math(EXPR phase "${k} % 8")
  set(firstFraction 0.3)
  set(lastAngle " 0.5")
  if(line EQUAL malformedLine)
    set(lastAngle "")
  elseif(phase EQUAL 3)
    set(firstFraction 1.0)
    math(EXPR noArcTimeCount "${noArcTimeCount} + 1")
  endif()
  string(APPEND text "${epoch} 3.5 0.5 0.5 400 400 300 500 1500 ${firstFraction} 0.3 0.3 0.3 0.3 "
                     "2 2 2 2 0.5 0.5 0.5${lastAngle}\n")
endforeach()
file(WRITE ${input} "${text}")

function(fail label reason)
  message(FATAL_ERROR "${label}: ${reason}\n--- stderr:\n${err}")
endfunction()

set(lambertLine "ERROR in Lambert Solver: Negative Time in input.")
set(malformedMessage "threads_vectors.txt:${malformedLine}: expected 22 numbers, found 21")

foreach(threads 1 2 3)
  set(label "--threads ${threads}")
  execute_process(COMMAND ${VARNOKE} eval --threads ${threads} threads_vectors.txt
    WORKING_DIRECTORY ${WORK_DIR}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 1)
    fail("${label}" "exit status ${status}, expected 1")
  endif()

  if(threads EQUAL 1)
    set(firstOut "${out}")
    string(REGEX MATCHALL "[^\n]*\n" lines "${out}")
    list(LENGTH lines outLines)
    if(NOT outLines EQUAL lineCount)
      fail("${label}" "${outLines} output lines, expected ${lineCount}")
    endif()
    foreach(k RANGE ${last})
      list(GET lines ${k} result)
      math(EXPR line "${k} + 1")
      math(EXPR phase "${k} % 8")
      if(line EQUAL malformedLine)
        set(pattern "^error\n$")
      elseif(phase EQUAL 3)
        set(pattern "^nan\n$")
      else()
        set(pattern "^[0-9]+\\.[0-9]+(e[-+][0-9]+)?\n$")
      endif()
      if(NOT result MATCHES "${pattern}")
        fail("${label}" "line ${line} gave \"${result}\"")
      endif()
    endforeach()
  elseif(NOT out STREQUAL firstOut)
    fail("${label}" "standard output differs from that of --threads 1")
  endif()

  string(REGEX MATCHALL "[^\n]*\n" errLines "${err}")
  set(lambertCount 0)
  set(malformedCount 0)
  foreach(errLine IN LISTS errLines)
    if(errLine STREQUAL "${lambertLine}\n")
      math(EXPR lambertCount "${lambertCount} + 1")
    elseif(errLine STREQUAL "${malformedMessage}\n")
      math(EXPR malformedCount "${malformedCount} + 1")
    else()
      fail("${label}" "unexpected line on standard error: \"${errLine}\"")
    endif()
  endforeach()
  if(NOT lambertCount EQUAL noArcTimeCount OR NOT malformedCount EQUAL 1)
    fail("${label}" "${lambertCount} Lambert reports (expected ${noArcTimeCount}) and "
         "${malformedCount} messages for line ${malformedLine} (expected 1)")
  endif()
endforeach()
