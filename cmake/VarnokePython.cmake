# The Python interpreter that the module is built for and the tests run
# with, unless the caller names one (-DPython3_EXECUTABLE=...): the first
# of python3 on PATH and Debian's /usr/bin/python3 that imports numpy. On
# machines where another python3 comes first on PATH, the one
# that has Debian's packages is then still found.
if(NOT Python3_EXECUTABLE)
  find_program(varnokePathPython python3 NO_CACHE)
  foreach(candidate ${varnokePathPython} /usr/bin/python3)
    if(EXISTS ${candidate})
      execute_process(COMMAND ${candidate} -c "import numpy"
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
      if(status EQUAL 0)
        set(Python3_EXECUTABLE ${candidate} CACHE FILEPATH
          "The Python interpreter of the varnoke module and its tests")
        break()
      endif()
    endif()
  endforeach()
  if(NOT Python3_EXECUTABLE)
    message(FATAL_ERROR "No python3 that imports numpy (tried ${varnokePathPython} "
      "and /usr/bin/python3): run scripts/setup, name one with -DPython3_EXECUTABLE=..., "
      "or turn the module off with -DVARNOKE_PYTHON=OFF")
  endif()
endif()
