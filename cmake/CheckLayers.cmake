# cmake -DROOT=<tree> -P cmake/CheckLayers.cmake
#
# Checks the direction of every #include under <tree>/src, file by file, so that
# the layering holds as a fact of the build rather than by discipline:
#   src/platform/   the interfaces: includes only platform/ (and the standard
#                   library and GLM), never an engine library
#   game code       src/state, gameplay, menu, rewards, services, scenes, content:
#                   platform/ and the game's own folders; never engine/, the app,
#                   the pilot or the replays, nor SDL, GL, Bullet or SQLite
#   src/engine/     the implementation: platform/ and engine/, never the game or
#                   the app
#   src/pilot/, src/replay/   tools on the engine: never the game or the app
#   src/board/      the board's protocol, shared by the game's client and the board
#                   server: platform/ and board/ only, no engine library, no Redis,
#                   no Boost
#   src/server/     the board server: anything but the window, GL and sound
#                   (engine/sdl/); nothing outside src/server includes server/
#   src/app/ and folders not named here may include anything but server/.
# New files and new subfolders (a web backend under engine/, say) are checked by
# the folder they stand in; nothing lists files. Exits with an error naming every
# include that crosses a layer the wrong way.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()
# A relative tree (.ci/run passes ".") is taken from the working folder: the globs
# below need an absolute one to give paths relative to it.
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(game_folders state gameplay menu rewards services scenes content)
set(engine_libraries "^(SDL2?/|SDL|epoxy/|GL/|GLES|btBullet|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|sqlite3|stb_|stb/)")

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.hpp ${ROOT}/src/*.cpp)
list(SORT files)
set(problems "")
set(checked 0)
foreach(file IN LISTS files)
  if(NOT file MATCHES "^src/([^/]+)/")
    continue()
  endif()
  set(top ${CMAKE_MATCH_1})
  if(top STREQUAL "platform")
    set(layer platform)
    set(allowed "^platform/")
  elseif(top IN_LIST game_folders)
    set(layer game)
    list(JOIN game_folders "|" game_pattern)
    set(allowed "^(platform|${game_pattern})/")
  elseif(top STREQUAL "engine")
    set(layer engine)
    set(allowed "^(platform|engine|board)/")
  elseif(top STREQUAL "pilot" OR top STREQUAL "replay")
    set(layer tool)
    set(allowed "^(platform|engine|board|pilot|replay)/")
  elseif(top STREQUAL "board")
    set(layer board)
    set(allowed "^(platform|board)/")
  elseif(top STREQUAL "server")
    set(layer server)
    set(allowed "")  # engine/sdl/ is refused below
  else()
    set(layer free)  # the app and anything newer: anything but the server
    set(allowed "")
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target ${CMAKE_MATCH_1})
      # A project include names its folder; a bare name is a sibling in the same folder.
      if(target MATCHES "^server/" AND NOT layer STREQUAL "server")
        string(APPEND problems "  ${file}: #include \"${target}\" (only the board server includes server/)\n")
      elseif(layer STREQUAL "server" AND target MATCHES "^engine/sdl/")
        string(APPEND problems "  ${file}: #include \"${target}\" (the board server has no window or sound)\n")
      elseif(target MATCHES "/" AND NOT allowed STREQUAL "" AND NOT layer STREQUAL "server"
             AND NOT target MATCHES "${allowed}")
        string(APPEND problems "  ${file}: #include \"${target}\" (${layer} code may not include that)\n")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(target ${CMAKE_MATCH_1})
      if(NOT layer STREQUAL "engine" AND NOT layer STREQUAL "free" AND target MATCHES "${engine_libraries}")
        string(APPEND problems "  ${file}: #include <${target}> (only the engine talks to that library)\n")
      elseif(layer STREQUAL "board" AND target MATCHES "^(hiredis/|boost/)")
        string(APPEND problems "  ${file}: #include <${target}> (the board's protocol needs no server library)\n")
      endif()
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "CheckLayers: no source files under ${ROOT}/src")
endif()
if(problems)
  message(FATAL_ERROR "includes that cross a layer the wrong way:\n${problems}")
endif()
message(STATUS "layers: ${checked} files, every include goes the right way")
