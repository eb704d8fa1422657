#!/usr/bin/env bash
# Builds the game's libraries for the web (WebAssembly) with Debian's emcc, from
# Debian's own source packages, into build/web-deps/prefix:
#   SDL2 (its Emscripten backend, no threads), SDL2_mixer (no codecs: the game hands
#   it raw buffers), Bullet (static, single precision as Debian's), SQLite (the
#   amalgamation made here with tclsh, compiled with emcc), stb's implementations,
#   and CMake/pkg-config files for the header-only nlohmann-json, glm and stb.
# Emscripten's own "ports" download from the network and are never used.
# Each library is built once: a stamp file per library makes a re-run quick.
#   scripts/web-deps.sh            (run by scripts/setup.sh --web)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/web-deps"
src="$root/src"
prefix="$root/prefix"
jobs="${CF_WEB_JOBS:-$(nproc)}"
mkdir -p "$src" "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/lib/cmake"

# Debian's emcc runs its JS tools with node; the acorn modules come from Debian's
# node folder, which a node from elsewhere does not search by itself.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export EMCC_SKIP_SANITY_CHECK=1

step() { printf 'web-deps: %s\n' "$*"; }
stamp() { [ -f "$root/$1.done" ]; }
done_() { touch "$root/$1.done"; }

# The .dsc and tarballs of one source package, fetched once with apt-get source.
fetch() {
  local package="$1"
  mkdir -p "$root/debian"
  if ! ls "$root/debian/${package}_"*.dsc >/dev/null 2>&1; then
    step "apt-get source $package"
    (cd "$root/debian" && apt-get source -qq --download-only "$package")
  fi
}

# The upstream tree of a package (Debian's orig tarball), unpacked once.
unpack() {
  local package="$1" dir="$2"
  if [ ! -d "$src/$dir" ]; then
    local tarball
    tarball=$(ls "$root/debian/${package}_"*.orig.tar.* | grep -v -- '-www' | head -n1)
    step "unpacking $(basename "$tarball")"
    tar -C "$src" -xf "$tarball"
  fi
}

cmake_for_web() {
  emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
}

# SDL2 is compiled straight from its sources with web/sdl2/SDL_config.h: its CMake
# would spend minutes probing the compiler for what that header already says.
if ! stamp sdl2; then
  fetch libsdl2
  unpack libsdl2 SDL2-2.26.5
  step "building SDL2"
  sdl="$src/SDL2-2.26.5"
  objects="$root/build-sdl2"
  rm -rf "$objects" "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
  mkdir -p "$objects" "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
  cp "$sdl"/include/*.h "$prefix/include/SDL2/"
  cp web/sdl2/SDL_config.h "$prefix/include/SDL2/SDL_config.h"
  grep -v '^#' web/sdl2/sources.txt | xargs -P "$jobs" -I{} sh -c \
    'mkdir -p "$(dirname "$2/$3.o")" && emcc -O3 -DNDEBUG -fno-strict-aliasing -fvisibility=hidden -w \
       -idirafter "$1/src/video/khronos" -I"$4/include/SDL2" -c "$1/src/$3" -o "$2/$3.o"' \
    sh "$sdl" "$objects" {} "$prefix"
  rm -f "$prefix/lib/libSDL2.a"
  (cd "$objects" && find . -name '*.o' | sort | xargs emar rcs "$prefix/lib/libSDL2.a")
  cat > "$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<EOF
# SDL2 2.26.5 for the web, static (scripts/web-deps.sh)
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES IMPORTED_LOCATION "$prefix/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "$prefix/include;$prefix/include/SDL2")
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
set(SDL2_FOUND TRUE)
set(SDL2_INCLUDE_DIRS "$prefix/include;$prefix/include/SDL2")
set(SDL2_LIBRARIES SDL2::SDL2)
set(SDL2_STATIC_LIBRARIES SDL2::SDL2-static)
EOF
  cat > "$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<'EOF'
set(PACKAGE_VERSION "2.26.5")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION OR NOT PACKAGE_FIND_VERSION_MAJOR EQUAL 2)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
EOF
  cat > "$prefix/lib/pkgconfig/sdl2.pc" <<EOF
prefix=$prefix
Name: sdl2
Description: SDL2 for the web, static
Version: 2.26.5
Libs: -L\${prefix}/lib -lSDL2
Cflags: -I\${prefix}/include -I\${prefix}/include/SDL2
EOF
  done_ sdl2
fi

if ! stamp sdl2-mixer; then
  fetch libsdl2-mixer
  unpack libsdl2-mixer SDL2_mixer-2.6.2
  step "building SDL2_mixer (no codecs)"
  cmake_for_web -S "$src/SDL2_mixer-2.6.2" -B "$root/build-mixer" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  cmake --build "$root/build-mixer" -j "$jobs" >/dev/null
  cmake --install "$root/build-mixer" >/dev/null
  # The static build names its target SDL2_mixer-static; the game links the plain name.
  cat >> "$prefix/lib/cmake/SDL2_mixer/SDL2_mixerConfig.cmake" <<'EOF'
if(TARGET SDL2_mixer::SDL2_mixer-static AND NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_mixer::SDL2_mixer-static)
endif()
EOF
  done_ sdl2-mixer
fi

if ! stamp bullet; then
  fetch bullet
  unpack bullet bullet3-3.24
  step "building Bullet"
  cmake_for_web -S "$src/bullet3-3.24" -B "$root/build-bullet" -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DBULLET2_MULTITHREADING=OFF -DBUILD_BULLET3=OFF
  cmake --build "$root/build-bullet" -j "$jobs" >/dev/null
  cmake --install "$root/build-bullet" >/dev/null
  done_ bullet
fi

if ! stamp sqlite; then
  fetch sqlite3
  unpack sqlite3 sqlite3-3.40.1
  step "making the SQLite amalgamation on the host"
  mkdir -p "$root/build-sqlite"
  (cd "$root/build-sqlite" && "$src/sqlite3-3.40.1/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  step "compiling SQLite with emcc"
  # One thread, no extension loading: the browser has neither.
  emcc -O2 -c "$root/build-sqlite/sqlite3.c" -o "$root/build-sqlite/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$root/build-sqlite/sqlite3.o"
  cp "$root/build-sqlite/sqlite3.h" "$root/build-sqlite/sqlite3ext.h" "$prefix/include/"
  done_ sqlite
fi

if ! stamp headers; then
  step "header-only libraries from Debian's packages"
  rm -rf "$prefix/include/nlohmann" "$prefix/include/glm" "$prefix/include/stb"
  cp -r /usr/include/nlohmann /usr/include/glm /usr/include/stb "$prefix/include/"
  # Debian's libstb holds the implementations; here they are compiled from its headers.
  printf '#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n' \
    > "$root/stb_impl.c"
  emcc -O2 -c "$root/stb_impl.c" -I"$prefix/include" -o "$root/stb_impl.o"
  rm -f "$prefix/lib/libstb.a"
  emar rcs "$prefix/lib/libstb.a" "$root/stb_impl.o"
  cat > "$prefix/lib/pkgconfig/stb.pc" <<EOF
prefix=$prefix
Name: stb
Description: stb's headers and the implementations the game uses
Version: 0.0
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include -I\${prefix}/include/stb
EOF
  # OpenGL on the web is WebGL2 through Emscripten's GLES3 headers; a header of ours
  # stands in for libepoxy's, so the renderer includes the same file everywhere.
  cat > "$prefix/lib/pkgconfig/epoxy.pc" <<EOF
Name: epoxy
Description: GLES3 headers for WebGL2 (web/gles)
Version: 1.5.10
Libs:
Cflags: -I$PWD/web/gles
EOF
  mkdir -p "$prefix/lib/cmake/nlohmann_json" "$prefix/lib/cmake/glm"
  cat > "$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<EOF
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
EOF
  cat > "$prefix/lib/cmake/glm/glmConfig.cmake" <<EOF
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
EOF
  done_ headers
fi

step "all libraries are in $prefix"
