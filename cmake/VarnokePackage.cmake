# The installed package: find_package(varnoke CONFIG) gives the varnoke::
# library targets, with a version file that accepts any request of the same
# major version.
include(CMakePackageConfigHelpers)

set(varnokePackageDir ${CMAKE_INSTALL_LIBDIR}/cmake/varnoke)
install(EXPORT varnokeTargets NAMESPACE varnoke:: DESTINATION ${varnokePackageDir})
if(VARNOKE_WITH_MPI)
  install(EXPORT varnokeIslandsTargets NAMESPACE varnoke:: DESTINATION ${varnokePackageDir})
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/varnokeConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/varnokeConfig.cmake INSTALL_DESTINATION ${varnokePackageDir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/varnokeConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/varnokeConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/varnokeConfigVersion.cmake DESTINATION ${varnokePackageDir})

# The licence (MIT) beside the documentation, as Debian and most
# packagers put it.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The documentation that the manual pages and help texts point to, and the
# example problem files, which the docs use.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/problems/ DESTINATION ${CMAKE_INSTALL_DATADIR}/varnoke/problems
  FILES_MATCHING PATTERN "*.toml")

# varnoke.pc, for builds that use pkg-config: every library but the
# islands (which need MPI), each after those that use it, and the
# packages whose headers ours include. Relocatable: the prefix is found
# from the file's own folder.
get_property(pcLibraries GLOBAL PROPERTY VARNOKE_PACKAGE_LIBRARIES)
list(REVERSE pcLibraries)
list(TRANSFORM pcLibraries PREPEND "-l")
list(JOIN pcLibraries " " VARNOKE_PC_LIBS)
set(pcDir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH VARNOKE_PC_PREFIX /root/${pcDir} /root)
string(REGEX REPLACE "/$" "" VARNOKE_PC_PREFIX "${VARNOKE_PC_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/varnoke.pc.in ${CMAKE_CURRENT_BINARY_DIR}/varnoke.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/varnoke.pc DESTINATION ${pcDir})

# The package installed into an empty folder of the build tree (so that no
# file of an earlier install hides one missing now), and the examples built
# against it as a project of their own, every installed header compiled on
# its own among them.
if(VARNOKE_TESTING)
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/package-test)
  add_test(NAME package.clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage})
  set_tests_properties(package.clean PROPERTIES FIXTURES_SETUP varnokePackageStage
    LABELS package)
  add_test(NAME package.install COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR}
    --prefix ${stage}/prefix --config $<CONFIG>)
  add_test(NAME package.consume COMMAND ${CMAKE_CTEST_COMMAND}
    --build-and-test ${PROJECT_SOURCE_DIR}/examples ${stage}/examples
    --build-generator ${CMAKE_GENERATOR}
    --build-options -DCMAKE_PREFIX_PATH=${stage}/prefix -DCMAKE_BUILD_TYPE=$<CONFIG>
      -DCMAKE_DISABLE_FIND_PACKAGE_MPI=ON
      -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    --test-command ${stage}/examples/mission_objective)
  # The porkchop example of docs/launch.md, built by the consuming project.
  add_test(NAME package.porkchop_example COMMAND ${stage}/examples/porkchop_example)
  set_tests_properties(package.porkchop_example PROPERTIES FIXTURES_REQUIRED varnokeExamples
    LABELS package PASS_REGULAR_EXPRESSION "least C3 9\\.[0-9]+ km\\^2/s\\^2: depart 2026-10-30")
  # The same example through pkg-config, built by hand as a Makefile would.
  add_test(NAME package.pkgconfig COMMAND sh -c
    "PKG_CONFIG_PATH=${stage}/prefix/${pcDir} && export PKG_CONFIG_PATH && \
     ${CMAKE_CXX_COMPILER} -std=c++17 -o ${stage}/pc_mission_objective \
       ${PROJECT_SOURCE_DIR}/examples/mission_objective.cpp $(pkg-config --cflags --libs varnoke) && \
     ${stage}/pc_mission_objective")
  set_tests_properties(package.pkgconfig PROPERTIES FIXTURES_REQUIRED varnokePackage
    LABELS package PASS_REGULAR_EXPRESSION "objective +[0-9.]+ km/s")
  # A user's build with fused multiply-add contraction gets the library's
  # bits from the public helpers: the consumer of consumer_fma_test.cpp
  # built with -O2 -mfma and with -ffp-contract=off prints the same. Skipped
  # (status 77) where the compiler or the processor has no FMA.
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-mfma VARNOKE_COMPILER_HAS_FMA)
  if(VARNOKE_COMPILER_HAS_FMA)
    set(consumer ${PROJECT_SOURCE_DIR}/varnoke/astro/consumer_fma_test.cpp)
    add_test(NAME package.fma COMMAND sh -c
      "grep -qw fma /proc/cpuinfo || exit 77; \
       PKG_CONFIG_PATH=${stage}/prefix/${pcDir} && export PKG_CONFIG_PATH && \
       ${CMAKE_CXX_COMPILER} -O2 -mfma -o ${stage}/consumer_fma ${consumer} \
         $(pkg-config --cflags --libs varnoke) && \
       ${CMAKE_CXX_COMPILER} -O2 -ffp-contract=off -o ${stage}/consumer_exact ${consumer} \
         $(pkg-config --cflags --libs varnoke) && \
       ${stage}/consumer_fma > ${stage}/consumer_fma.txt && \
       ${stage}/consumer_exact > ${stage}/consumer_exact.txt && \
       cmp ${stage}/consumer_fma.txt ${stage}/consumer_exact.txt")
    set_tests_properties(package.fma PROPERTIES FIXTURES_REQUIRED varnokePackage LABELS package
      SKIP_RETURN_CODE 77)
  endif()
  if(VARNOKE_TOOLS)
    set(withPages 0)
    if(HELP2MAN_EXECUTABLE)
      set(withPages 1)
    endif()
    add_test(NAME package.tree COMMAND bash ${PROJECT_SOURCE_DIR}/tools/doc/installed_tree_test.sh
      ${stage}/prefix ${withPages})
    set_tests_properties(package.tree PROPERTIES FIXTURES_REQUIRED varnokePackage LABELS package)
  endif()
  set_tests_properties(package.install PROPERTIES FIXTURES_SETUP varnokePackage
    FIXTURES_REQUIRED varnokePackageStage LABELS package)
  set_tests_properties(package.consume PROPERTIES FIXTURES_REQUIRED varnokePackage LABELS package
    FIXTURES_SETUP varnokeExamples PASS_REGULAR_EXPRESSION "objective +[0-9.]+ km/s")
endif()

# The same example in a project that takes varnoke in through
# add_subdirectory: configured only, which shows that the libraries come
# without the tool's dependencies (building them is what the rest of the
# tests do).
if(VARNOKE_TESTING)
  add_test(NAME package.subproject COMMAND ${CMAKE_COMMAND}
    -S ${PROJECT_SOURCE_DIR}/examples/subproject -B ${CMAKE_CURRENT_BINARY_DIR}/subproject-test
    -G ${CMAKE_GENERATOR} -DVARNOKE_SOURCE=${PROJECT_SOURCE_DIR}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
  set_tests_properties(package.subproject PROPERTIES LABELS package)
endif()
