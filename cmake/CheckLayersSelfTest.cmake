# cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayersSelfTest.cmake
# The layer check on tests/layers/wrong_tree: it must fail, naming each file that
# crosses a layer and none that keeps to its own.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SOURCE_DIR}/tests/layers/wrong_tree
                        -P ${SOURCE_DIR}/cmake/CheckLayers.cmake
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(code EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with wrong includes:\n${out}")
endif()
foreach(wrong gameplay/reaches_into_the_engine.h platform/names_the_game.h engine/web/reaches_into_the_game.h
              menu/talks_to_sdl.h board/talks_to_redis.h app/includes_the_server.h server/opens_a_window.h)
  string(FIND "${out}" "src/${wrong}:" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layer check did not name src/${wrong}:\n${out}")
  endif()
endforeach()
foreach(right app/may_include_anything.h scenes/keeps_to_its_layer.h server/flies_the_game_headless.h)
  string(FIND "${out}" "src/${right}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the layer check refused src/${right}, which keeps to its layer:\n${out}")
  endif()
endforeach()
message(STATUS "the layer check names every wrong include of the test tree")
