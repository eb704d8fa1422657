#!/usr/bin/env bash
# Builds the game for the web into build/web (after scripts/setup.sh --web):
#   build/web/site/        the page to serve: index.html, colourflight.{js,wasm,data},
#                          the manifest, the service worker and the icons
#   build/web/colourflight.js   the command line under node (verify-levels, headless runs)
#   scripts/web.sh [--test]     --test: then the web tests (tests/web/web_tests.py) in
#                               headless Chromium, after building the native (debug)
#                               binary that the pilot's runs and verify-levels are
#                               compared with (its level table is the one the debug
#                               suite kept, else made with no browser running), the
#                               phone's tests (tests/web/phone_tests.py) and the
#                               page against a real board (tests/web/web_board_tests.py);
#                               first the tests' browser driver itself (tests/web/browser_tests.py)
set -euo pipefail
cd "$(dirname "$0")/.."
test=0
for arg in "$@"; do
  case "$arg" in
    --test) test=1 ;;
    *) echo "web: unknown option $arg (use --test)" >&2; exit 2 ;;
  esac
done
if ! command -v emcc >/dev/null || [ ! -f build/web-deps/prefix/lib/libSDL2.a ]; then
  echo "web: the web toolchain or libraries are missing: run scripts/setup.sh --web" >&2
  exit 1
fi
jobs="${CF_WEB_JOBS:-$(nproc)}"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "web: built build/web/site ($(du -sh build/web/site | cut -f1)); serve it with scripts/serve-web.sh"
if [ "$test" -eq 1 ]; then
  # The debug tree of scripts/test.sh: in CI it is built already.
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j "$jobs" --target colourflight colourflight-board
  status=0
  /usr/bin/python3 tests/web/browser_tests.py || status=$?
  /usr/bin/python3 tests/web/web_tests.py --native build/debug/colourflight || status=$?
  /usr/bin/python3 tests/web/phone_tests.py || status=$?
  # The page against a real board (Redis, the board server, a verifier on loopback).
  /usr/bin/python3 tests/web/web_board_tests.py --board build/debug/colourflight-board || status=$?
  exit "$status"
fi
