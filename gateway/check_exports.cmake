# Checks the module's dynamic symbol table: mexFunction is its only defined
# symbol, and every host function that it calls is left for the host.
#   cmake -DNM=<nm> -DMODULE=<module> -DIMPORTS=<name,...> -P check_exports.cmake

cmake_minimum_required(VERSION 3.20)

function(dynamicSymbols kind result)
  execute_process(COMMAND ${NM} -D ${kind} ${MODULE}
    OUTPUT_VARIABLE table RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} ${kind} failed on ${MODULE}")
  endif()
  string(REGEX MATCHALL "[^ \n]+\n" names "${table}")
  list(TRANSFORM names STRIP)
  set(${result} ${names} PARENT_SCOPE)
endfunction()

dynamicSymbols(--defined-only defined)
if(NOT defined STREQUAL "mexFunction")
  message(FATAL_ERROR "the module defines [${defined}]; expected mexFunction alone")
endif()

dynamicSymbols(--undefined-only undefined)
string(REPLACE "," ";" imports "${IMPORTS}")
foreach(name IN LISTS imports)
  if(NOT name IN_LIST undefined)
    message(FATAL_ERROR "the module does not import ${name}")
  endif()
endforeach()
