# cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayersSelfTest.cmake
# The layer check on tests/layers/wrong_tree: it must fail, naming each file that
# crosses a layer or a rank, and the cycle, and none of the files that keep to theirs.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SOURCE_DIR}/tests/layers/wrong_tree
                        -P ${SOURCE_DIR}/cmake/CheckLayers.cmake
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(code EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with wrong includes:\n${out}")
endif()
# Each file with what its line must say.
set(wrong
    "gameplay/reaches_into_the_engine.h|may not include engine/loop"
    "platform/names_the_game.h|may not include gameplay"
    "engine/headless/reaches_into_the_game.h|may not include scenes"
    "menu/talks_to_sdl.h|may not include SDL headers"
    # A project header in angle brackets.
    "gameplay/renderer_in_angle_brackets.h|may not include engine/sdl"
    # Platform headers in game code.
    "state/calls_the_browser.h|may not include Emscripten headers"
    "content/calls_the_system.h|may not include POSIX headers"
    # Engine ranks.
    "engine/core/reaches_up_to_sdl.h|rank 0 may not include rank 3"
    "engine/vulkan/has_no_rank_yet.h|has no layer"
    # The board: a library of its own, not for the game.
    "board/reaches_into_the_game.h|may not include gameplay"
    "scenes/asks_the_board.h|may not include board")
foreach(case IN LISTS wrong)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 says)
  string(REGEX MATCH "src/${file}: [^\n]*" line "${out}")
  if(NOT line)
    message(FATAL_ERROR "the layer check did not name src/${file}:\n${out}")
  endif()
  string(FIND "${line}" "${says}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layer check named src/${file} without saying \"${says}\":\n${line}")
  endif()
endforeach()
# Two folders of one rank that include each other.
foreach(says "a cycle between the folders gameplay,rewards:"
             "gameplay -> rewards: src/gameplay/reads_the_rewards.h includes"
             "rewards -> gameplay: src/rewards/pays_the_run.h includes")
  string(FIND "${out}" "${says}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layer check did not refuse the cycle (\"${says}\"):\n${out}")
  endif()
endforeach()
foreach(right app/may_include_anything.h scenes/keeps_to_its_layer.h engine/sdl/keeps_to_its_rank.h
              server/keeps_to_its_layer.h)
  string(FIND "${out}" "src/${right}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the layer check refused src/${right}, which keeps to its layer:\n${out}")
  endif()
endforeach()
message(STATUS "the layer check names every wrong include and the cycle of the test tree")
