# A unity build (CMAKE_UNITY_BUILD, on in the presets) compiles each target's files
# in batches, so that a fresh build parses the shared headers once a batch instead of
# once a file. The files below have file-local names (in an anonymous namespace) that
# another file of the same target also uses: they are compiled on their own.
set(CF_COMPILED_ALONE
  src/engine/physics/bullet_world.cpp
  src/engine/sdl/gl_renderer.cpp
  src/engine/device/local_services_view.cpp
  src/engine/store/sqlite_store.cpp
  src/scenes/menu_scene.cpp
  src/gameplay/RunEndShow.cpp
  src/state/commonfunction_services.cpp
  tests/app/tools_leave_progress_test.cpp
  tests/physics/contact_tracker_test.cpp
  tests/scenes/panel_keys_test.cpp
  tests/ui/rect_transform_test.cpp
  tests/ui/ui_input_test.cpp)

function(cf_compile_alone)
  foreach(file ${CF_COMPILED_ALONE})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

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
  cf_compile_alone()
endfunction()

# cf_test(NAME DIR LIBS...): one GoogleTest binary of every .cpp under DIR.
function(cf_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()  # a folder whose tests are not written yet
  endif()
  add_executable(${name} ${sources})
  cf_compile_alone()
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # CF_TEST_ENV_<name>: environment for that binary's tests (a list of VAR=value);
  # CF_TEST_TIMEOUT_<name>: the seconds each of them may take (120 unless set).
  set(timeout 120)
  if(DEFINED CF_TEST_TIMEOUT_${name})
    set(timeout ${CF_TEST_TIMEOUT_${name}})
  endif()
  if(DEFINED CF_TEST_ENV_${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${CF_TEST_ENV_${name}}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout})
  endif()
endfunction()
