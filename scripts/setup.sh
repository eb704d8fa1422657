#!/usr/bin/env bash
# Installs every Debian package Colour Flight needs to build, test and play.
# Safe to run again: apt-get skips what is already installed.
#   scripts/setup.sh          the desktop build
#   scripts/setup.sh --web    also the web build: Debian's emscripten, chromium and
#                             python3-websocket for the tests, then the game's
#                             libraries built from Debian's source packages
#                             (scripts/web-deps.sh, kept in build/web-deps)
set -euo pipefail
cd "$(dirname "$0")/.."
web=0
for arg in "$@"; do
  case "$arg" in
    --web) web=1 ;;
    *) echo "setup: unknown option $arg (use --web)" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev
  libbullet-dev libsqlite3-dev sqlite3
  nlohmann-json3-dev libglm-dev libstb-dev
  libcurl4-openssl-dev
  fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 xvfb xauth
  desktop-file-utils appstream
  clang libclang-rt-14-dev clang-format
  redis-server redis-tools libhiredis-dev libsodium-dev libboost-dev zlib1g-dev
)
WEB_PACKAGES=(emscripten nodejs chromium python3-websocket tcl dpkg-dev xz-utils brotli python3-fonttools)
[ "$web" -eq 1 ] && PACKAGES+=("${WEB_PACKAGES[@]}")

# apt-get source needs the source lists of the archive apt already uses.
add_source_lists() {
  local list=/etc/apt/sources.list.d/colourflight-src.sources
  [ -f "$list" ] && return 0
  local origin=/etc/apt/sources.list.d/debian.sources
  if [ -f "$origin" ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' "$origin" > "$list"
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/colourflight-src.list
  fi
  apt-get update -qq
}

web_libraries() {
  [ "$web" -eq 1 ] || return 0
  if [ "$(id -u)" -eq 0 ]; then add_source_lists; fi
  scripts/web-deps.sh
}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages are installed"
  web_libraries
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}"
  echo "setup: run: sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
web_libraries
echo "setup: done"
