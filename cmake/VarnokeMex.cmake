# The one recipe for a MEX module, whichever host it is for.
#
# varnoke_mex(<target> HOST <TEST|OCTAVE|MATLAB> SOURCE <gateway source>
#             NAME <function name> LIBRARIES <target>... [IMPORTS <function>...])
#
# Every module is built the same way: the gateway source against the host's
# mex.h, the project's options, the libraries linked in statically with
# their symbols kept local, and a version script that exports mexFunction
# alone (the hosts' mex.h do not all mark it for export, so symbol
# visibility is left at its default and the script decides). The host's own functions stay undefined for the process that loads
# the module. What differs per host is only where mex.h comes from, the file
# suffix, the output folder and how the host's functions are imported:
#   TEST    the in-process host of gateway/host (mex.h there), .mexa64
#   OCTAVE  Octave's installed headers (VARNOKE_OCTAVE_INCLUDE_DIRS), .mex,
#           into build/octave beside its help text
#   MATLAB  MATLAB's headers and libraries (FindMatlab), its extension, into
#           build/matlab beside its help text
# With tests on, a test checks the module's dynamic symbol table.

set(VARNOKE_MEX_DIR ${CMAKE_CURRENT_LIST_DIR}/../gateway)

function(varnoke_mex target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HOST;SOURCE;NAME" "LIBRARIES;IMPORTS")
  add_library(${target} MODULE ${arg_SOURCE})
  set_property(GLOBAL APPEND PROPERTY VARNOKE_MODULES ${target})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} varnoke_options)
  target_link_options(${target} PRIVATE
    "LINKER:--version-script=${VARNOKE_MEX_DIR}/module.map" "LINKER:--exclude-libs,ALL")
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${arg_NAME}
    PREFIX ""
    LINK_DEPENDS ${VARNOKE_MEX_DIR}/module.map)

  # The host functions that every gateway that checks an input calls, as
  # the module imports them; IMPORTS names them for one that differs.
  set(imports mxGetM mxGetN mxGetPr mxIsDouble mxIsComplex mxIsSparse mexErrMsgTxt)
  if(arg_IMPORTS)
    set(imports ${arg_IMPORTS})
  endif()
  set(helpText ${PROJECT_SOURCE_DIR}/octave/${arg_NAME}.m)
  if(arg_HOST STREQUAL "TEST")
    target_include_directories(${target} PRIVATE ${VARNOKE_MEX_DIR}/host)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set_target_properties(${target} PROPERTIES SUFFIX .mexa64)
    else()
      set_target_properties(${target} PROPERTIES SUFFIX .mexglx)
    endif()
    list(APPEND imports mxCreateDoubleMatrix_700)
    set(outputDir)
  elseif(arg_HOST STREQUAL "OCTAVE")
    target_include_directories(${target} BEFORE PRIVATE ${VARNOKE_OCTAVE_INCLUDE_DIRS})
    # -Bsymbolic as Octave's own module builds link: calls inside the
    # module stay inside it.
    target_link_options(${target} PRIVATE "LINKER:-Bsymbolic")
    set_target_properties(${target} PROPERTIES SUFFIX .mex)
    list(APPEND imports mxCreateDoubleMatrix)
    set(outputDir ${CMAKE_BINARY_DIR}/octave)
    set(installDir ${CMAKE_INSTALL_LIBDIR}/varnoke/octave)
  elseif(arg_HOST STREQUAL "MATLAB")
    target_include_directories(${target} PRIVATE ${Matlab_INCLUDE_DIRS})
    target_link_libraries(${target} PRIVATE ${Matlab_MEX_LIBRARY} ${Matlab_MX_LIBRARY})
    # The 32-bit-compatible array interface: mxCreateDoubleMatrix is then
    # imported under its versioned symbol mxCreateDoubleMatrix_700.
    target_compile_definitions(${target} PRIVATE MX_COMPAT_32 MATLAB_MEX_FILE)
    set_target_properties(${target} PROPERTIES SUFFIX .${Matlab_MEX_EXTENSION})
    list(APPEND imports mxCreateDoubleMatrix_700)
    set(outputDir ${CMAKE_BINARY_DIR}/matlab)
    set(installDir ${CMAKE_INSTALL_LIBDIR}/varnoke/matlab)
  else()
    message(FATAL_ERROR "varnoke_mex: HOST must be TEST, OCTAVE or MATLAB, not ${arg_HOST}")
  endif()

  if(outputDir)
    # The host finds the module and its help text together in this folder.
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${outputDir})
    configure_file(${helpText} ${outputDir}/${arg_NAME}.m COPYONLY)
    install(TARGETS ${target} LIBRARY DESTINATION ${installDir})
    install(FILES ${helpText} DESTINATION ${installDir})
  endif()

  if(VARNOKE_TESTING)
    list(JOIN imports "," importList)
    add_test(NAME ${target}.exports COMMAND ${CMAKE_COMMAND}
      -DNM=${CMAKE_NM} -DMODULE=$<TARGET_FILE:${target}> -DIMPORTS=${importList}
      -P ${VARNOKE_MEX_DIR}/check_exports.cmake)
  endif()
endfunction()
