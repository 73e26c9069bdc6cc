# vellmark_module(<target> <folder> [<folder>...] DEPS <libs...>)
# Builds every .cpp under the folders (recursively) into a static library. A
# module with no sources yet becomes an interface library so that dependants
# still link.
function(vellmark_module target)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(sources)
  foreach(folder ${M_UNPARSED_ARGUMENTS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# vellmark_tests(<name> <folder> DEPS <libs...>)
# One test executable per folder of tests/, registered with CTest test by test.
# Under an emulator with the sanitizers a test runs some twenty times slower
# than natively, so that build raises the time a test may take.
set(VELLMARK_TEST_TIMEOUT 300 CACHE STRING "Seconds one test may run before CTest stops it")
function(vellmark_tests name folder)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${VELLMARK_TEST_TIMEOUT})
endfunction()
