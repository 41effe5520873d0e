# Lays out the package folder that Octave's pkg install takes and packs
# it: varnoke/ with DESCRIPTION, INDEX, COPYING and inst/ (the modules,
# their help texts and PKG_ADD).
#   cmake -DSTAGE=<folder> -DARCHIVE=<file.tar.gz> -DFILES=<file;...>
#         -DMETA=<file;...> -P make_archive.cmake

cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/varnoke/inst)
file(COPY ${META} DESTINATION ${STAGE}/varnoke)
file(COPY ${FILES} DESTINATION ${STAGE}/varnoke/inst)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${ARCHIVE} varnoke WORKING_DIRECTORY ${STAGE}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not pack ${ARCHIVE}")
endif()
