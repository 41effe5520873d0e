# How every folder declares its library and its tests.

# varnoke_library(<name> SOURCES <file>... [PUBLIC_HEADERS <file>...]
#                 [DEPENDS <target>...] [EXPORT <set>])
# A static library varnoke::<name> (real name and file varnoke_<name>), its
# headers included as "varnoke/<name>/<file>.h" from the source root in the
# build and from include once installed. The project's options (language
# level, warnings, the numerics flag) apply to its own sources only: they
# are linked privately and left out of the installed interface. DEPENDS are
# public. Only the PUBLIC_HEADERS are installed, as include/varnoke/<name>/
# (a path with a folder, detail/lane.h, keeps it): the headers a user may
# include, each of which includes installed headers only; the library's
# internal steps stay in the source tree. EXPORT names the installed
# package's export set, varnokeTargets unless a component of its own is
# loaded only on request.
function(varnoke_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXPORT" "SOURCES;PUBLIC_HEADERS;DEPENDS")
  if(NOT arg_EXPORT)
    set(arg_EXPORT varnokeTargets)
  endif()
  set(target varnoke_${name})
  add_library(${target} ${arg_SOURCES})
  add_library(varnoke::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${target} PUBLIC ${arg_DEPENDS} PRIVATE $<BUILD_INTERFACE:varnoke_options>)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  set_property(GLOBAL APPEND PROPERTY VARNOKE_LIBRARIES ${target})
  if(arg_EXPORT STREQUAL "varnokeTargets")
    # For the pkg-config file, which lists them in the order they link.
    set_property(GLOBAL APPEND PROPERTY VARNOKE_PACKAGE_LIBRARIES ${target})
  endif()
  install(TARGETS ${target} EXPORT ${arg_EXPORT}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  foreach(header ${arg_PUBLIC_HEADERS})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "varnoke_library(${name}): no public header ${header}")
    endif()
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/varnoke/${name}/${folder})
  endforeach()
endfunction()

# varnoke_test(<name> SOURCES <file>... [DEPENDS <target>...] [PREFIX <text>]
#              [LABELS <label>...])
# A GoogleTest program registered with CTest (test names PREFIX first, every
# test with the LABELS), built with the project's options and the shared
# test support. Labels in use: threads (runs code on several threads: the
# ThreadSanitizer run, scripts/test-threads, takes these) and allocator
# (replaces the global allocation operators).
# A ThreadSanitizer build leaves out the allocator programs: its runtime
# defines those operators itself, so that they would not link.
function(varnoke_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "SOURCES;DEPENDS;LABELS")
  if(VARNOKE_TSAN AND "allocator" IN_LIST arg_LABELS)
    return()
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_DEPENDS} varnoke_options varnoke_test_support
    GTest::gtest_main)
  set(properties)
  if(arg_LABELS)
    set(properties PROPERTIES LABELS "${arg_LABELS}")
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${arg_PREFIX}" DISCOVERY_TIMEOUT 60 ${properties})
endfunction()
