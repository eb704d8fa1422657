#!/usr/bin/env bash
# Builds the release preset and starts the game with the given options; relative
# paths in them are taken from the folder it was started in.
#   scripts/play.sh [COMMAND] [options]      e.g. scripts/play.sh run --level 2
# With no options on a machine without a display, the game cannot open its window,
# so the pilot flies the first levels headless instead, on a data folder of its own
# (the player's progress is left as it is), and says how each went.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Build output goes to stderr, so that the game's own output stays alone on stdout.
(cd "$root" && cmake --preset release && cmake --build --preset release --target colourflight) >&2
game="$root/build/release/colourflight"
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "play: no display here, so the pilot flies levels 1-3 headless (for the window: xvfb-run -a scripts/play.sh)" >&2
  data=$(mktemp -d /tmp/colourflight-play-XXXXXX)
  trap 'rm -rf "$data"' EXIT
  for level in 1 2 3; do "$game" autoplay --headless --level "$level" --data-dir "$data"; done
  exit 0
fi
exec "$game" "$@"
