# A unity build (CMAKE_UNITY_BUILD, on in the presets) compiles each target's files
# in batches, so that a fresh build parses the shared headers once a batch instead of
# once a file. Any file may share a batch with any other of its target: file-local
# names (in an anonymous namespace) are not used twice in one target. The nounity
# preset compiles each file on its own, so a file that needs an include it does not
# name fails there.

# cf_library(NAME DIR...): a static library of every .cpp under the DIRs. Sources are
# globbed so adding a file needs no edit here; CONFIGURE_DEPENDS re-globs on build.
function(cf_library name)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
endfunction()

# cf_test(NAME DIR LIBS...): one GoogleTest binary of every .cpp under DIR.
function(cf_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()  # a folder whose tests are not written yet
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # CF_TEST_ENV_<name>: environment for that binary's tests (a list of VAR=value);
  # CF_TEST_TIMEOUT_<name>: the seconds each of them may take (120 unless set);
  # CF_TEST_LABEL_<name>: a ctest label for them (ctest -L LABEL).
  set(timeout 120)
  set(label "")
  if(DEFINED CF_TEST_LABEL_${name})
    set(label LABELS ${CF_TEST_LABEL_${name}})
  endif()
  if(DEFINED CF_TEST_TIMEOUT_${name})
    set(timeout ${CF_TEST_TIMEOUT_${name}})
  endif()
  if(DEFINED CF_TEST_ENV_${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout} ${label} ENVIRONMENT "${CF_TEST_ENV_${name}}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout} ${label})
  endif()
endfunction()
