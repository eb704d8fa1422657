#!/usr/bin/env bash
# Builds the release preset and starts the game with the given options; relative
# paths in them are taken from the folder it was started in.
#   scripts/play.sh [COMMAND] [options]      e.g. scripts/play.sh run --level 2
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Build output goes to stderr, so that the game's own output stays alone on stdout.
(cd "$root" && cmake --preset release && cmake --build --preset release --target colourflight) >&2
exec "$root/build/release/colourflight" "$@"
