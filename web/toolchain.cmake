# The web build: Debian's Emscripten, with the libraries that scripts/web-deps.sh
# built from Debian's sources in build/web-deps/prefix. Nothing comes from
# Emscripten's ports (they download).
set(CF_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix" CACHE PATH "The web libraries")
get_filename_component(CF_WEB_PREFIX "${CF_WEB_PREFIX}" ABSOLUTE)
if(NOT EXISTS "${CF_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The web libraries are not built: run scripts/setup.sh --web")
endif()

# Node runs the build-time tools (the icon drawer): fetch off so it reads the wasm
# from disk.
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE STRING "Runs a wasm tool at build time")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(PREPEND CMAKE_FIND_ROOT_PATH "${CF_WEB_PREFIX}")

# pkg-config finds only the web libraries (stb, and epoxy.pc naming our stand-in
# for libepoxy's header over Emscripten's GLES3 ones).
set(ENV{PKG_CONFIG_LIBDIR} "${CF_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
