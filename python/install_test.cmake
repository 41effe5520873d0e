# The README's install line in a fresh virtual environment, offline: pip
# builds and installs the package from the source tree, and the example
# runs with it from another folder.
#   cmake -DPYTHON=<interpreter> -DSOURCE=<source tree> -DWORK_DIR=<folder>
#         -P install_test.cmake

cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(venv ${WORK_DIR}/venv)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${output}\n${errors}")
  endif()
  set(output ${output} PARENT_SCOPE)
endfunction()

run(${PYTHON} -m venv --system-site-packages ${venv})
run(${CMAKE_COMMAND} -E env VARNOKE_PIP_BUILD_DIR=${WORK_DIR}/build PIP_NO_INDEX=1
  ${venv}/bin/python -m pip install --no-build-isolation ${SOURCE})
run(${venv}/bin/python ${SOURCE}/examples/differential_evolution.py --generations 3)
if(NOT output MATCHES "^best [0-9.]+ km/s after 3 generations")
  message(FATAL_ERROR "Unexpected output of the example:\n${output}")
endif()
run(${venv}/bin/python -m pip show --files varnoke)
foreach(field "License: MIT" "Author: the varnoke developers" "LICENSE")
  if(NOT output MATCHES "${field}")
    message(FATAL_ERROR "pip show lacks \"${field}\":\n${output}")
  endif()
endforeach()
run(${venv}/bin/python -c "print(__import__('varnoke').__file__)")
if(NOT output MATCHES "^${venv}/")
  message(FATAL_ERROR "varnoke came from elsewhere: ${output}")
endif()
