# Runs varnoke plot on the sample vector into SVG, PNG, PDF and the 3-D
# page (HTML), twice each,
# and checks the files: their signatures, the SVG as XML, the same bytes
# from the same input; then the failures: each leaves no file under the
# requested name and an existing one as it was.
#   cmake -DVARNOKE=<program> -DWORK_DIR=<folder> -DSAMPLE=<vector file>
#         -DPYTHON=<python3 or empty> -P plot_end_to_end_test.cmake

cmake_minimum_required(VERSION 3.20)

set(dir ${WORK_DIR}/plot_test)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})

function(fail label reason)
  message(FATAL_ERROR "${label}: ${reason}\n--- stderr:\n${err}")
endfunction()

function(plot label expectedStatus)
  execute_process(COMMAND ${VARNOKE} plot ${ARGN} WORKING_DIRECTORY ${dir}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(err "${err}" PARENT_SCOPE)
  if(NOT status EQUAL expectedStatus)
    fail("${label}" "exit status ${status}, expected ${expectedStatus}")
  endif()
endfunction()

# Without -o: trajectory.png, and a line that says so.
plot("default file" 0 ${SAMPLE})
if(NOT EXISTS ${dir}/trajectory.png OR NOT err MATCHES "^varnoke plot: wrote trajectory.png \\(-o FILE names another\\)\n")
  fail("default file" "no trajectory.png, or not said")
endif()

# Signatures: PNG 89 50 4e 47 0d 0a 1a 0a, PDF "%PDF-", SVG an XML declaration.
set(pngSignature 89504e470d0a1a0a)
set(pdfSignature 255044462d)
foreach(format svg png pdf html)
  plot("${format}" 0 -o first.${format} ${SAMPLE})
  plot("${format} again" 0 -o second.${format} ${SAMPLE})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dir}/first.${format}
    ${dir}/second.${format} RESULT_VARIABLE differ)
  if(differ)
    fail("${format}" "the same input gave different files")
  endif()
  file(READ ${dir}/first.${format} head LIMIT 8 HEX)
  if(format STREQUAL "png" AND NOT head STREQUAL pngSignature)
    fail("png" "no PNG signature: ${head}")
  endif()
  if(format STREQUAL "pdf" AND NOT head MATCHES "^${pdfSignature}")
    fail("pdf" "no PDF signature: ${head}")
  endif()
  file(READ ${dir}/first.${format} head LIMIT 15)
  if(format STREQUAL "html" AND NOT head MATCHES "^<!DOCTYPE html>")
    fail("html" "no document type: ${head}")
  endif()
endforeach()

file(READ ${dir}/first.svg svg)
if(NOT svg MATCHES "^<\\?xml" OR NOT svg MATCHES "<svg")
  fail("svg" "no XML declaration or svg element")
endif()
if(PYTHON)
  execute_process(COMMAND ${PYTHON} -c
    "import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])" ${dir}/first.svg
    RESULT_VARIABLE parsed ERROR_VARIABLE err)
  if(NOT parsed EQUAL 0)
    fail("svg" "does not parse as XML")
  endif()
endif()

plot("side view" 0 --view side -o side.png ${SAMPLE})
plot("line 2" 0 --line 2 -o line.png ${SAMPLE})

# Failures: nothing under the name, an existing file untouched.
file(WRITE ${dir}/kept.png "kept")
file(WRITE ${dir}/nan.txt
  "-800 3.5 0.5 0.5 400 400 300 500 1500 1.0 0.3 0.3 0.3 0.3 2 2 2 2 0.5 0.5 0.5 0.5\n")
file(WRITE ${dir}/malformed.txt "1 2 3\n")
plot("NaN objective" 1 -o kept.png nan.txt)
if(NOT err MATCHES "nan.txt:1: the objective is nan")
  fail("NaN objective" "no message naming the line")
endif()
plot("malformed line" 1 -o kept.png malformed.txt)
if(NOT err MATCHES "malformed.txt:1: expected 22 numbers, found 3")
  fail("malformed line" "no message naming the line")
endif()
plot("no vector on the line" 1 --line 1 -o kept.png ${SAMPLE})
foreach(format png html)
  plot("unwritable folder, ${format}" 1 -o no/such/folder/plot.${format} ${SAMPLE})
  if(NOT err MATCHES "cannot write no/such/folder/plot.${format}")
    fail("unwritable folder, ${format}" "no message naming the file")
  endif()
endforeach()
plot("unknown extension" 2 -o plot.gif ${SAMPLE})
plot("unknown view" 2 --view front -o kept.png ${SAMPLE})
file(READ ${dir}/kept.png kept)
if(NOT kept STREQUAL "kept")
  fail("failures" "the existing file was changed")
endif()
file(GLOB leftovers ${dir}/*.tmp-* ${dir}/plot.gif)
if(leftovers)
  fail("failures" "files left behind: ${leftovers}")
endif()
