#!/usr/bin/env bash
# Writes what the game prints and draws for a fixed set of commands into OUTDIR, so
# that two builds can be compared byte for byte after a change that must not alter
# behaviour (a refactor, a move of files):
#   tools/snapshot_outputs.sh build/debug/colourflight /tmp/before
#   ... change, rebuild ...
#   tools/snapshot_outputs.sh build/debug/colourflight /tmp/after
#   diff -r /tmp/before /tmp/after && echo identical
# Covers verify-levels, headless autoplay with recordings (which then replay),
# and screenshots of every menu screen and panel and of runs on three levels.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: tools/snapshot_outputs.sh BINARY OUTDIR" >&2; exit 2; }
bin=$(realpath "$1"); out=$2
[ -x "$bin" ] || { echo "snapshot: $1 is not an executable" >&2; exit 2; }
mkdir -p "$out"; out=$(realpath "$out")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
# The log carries the wall-clock time of each run; its dates are not behaviour.
strip_dates() { sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}[T ][0-9:.]+//g'; }

# The wall time of the sweep and the chest's start (dated now) are not behaviour.
"$bin" verify-levels --headless 2>&1 | sed -E 's/[0-9.]+ s wall.*$/(wall time)/' > "$out/verify-levels.txt" || true
for level in 2 12 30; do
  d="$work/auto$level"
  "$bin" autoplay --headless --unlock-all --level "$level" --ship 3 --colour 2 --seed 7 \
    --data-dir "$d" --record "$work/auto$level.replay" > "$out/autoplay-$level.txt" 2>&1 || true
  "$bin" store dump --data-dir "$d" 2>&1 | grep -v '^LastChestOpen' > "$out/autoplay-$level.store.txt" || true
  "$bin" replay "$work/auto$level.replay" --headless 2>&1 | strip_dates > "$out/replay-$level.txt" || true
  # A recording holds the run's own wall clock: keep its size and frame count only.
  wc -l < "$work/auto$level.replay" > "$out/replay-$level.lines"
done
for screen in start title showroom colours levels settings reset share unlock offer trial bonus pause; do
  "$bin" screenshot "$out/menu-$screen.png" --scene mainmenu --screen "$screen" --frames 90 \
    --data-dir "$work/shots" > /dev/null 2>&1 || echo "screenshot $screen failed" >> "$out/failures.txt"
done
for level in 1 11 21 30; do
  "$bin" screenshot "$out/run-$level.png" --scene gameplay --level "$level" --frames 300 \
    --data-dir "$work/shots" > /dev/null 2>&1 || echo "screenshot run $level failed" >> "$out/failures.txt"
  "$bin" screenshot "$out/run-$level-assist.png" --scene gameplay --level "$level" --frames 300 \
    --colour-assist --data-dir "$work/shots" > /dev/null 2>&1 || echo "screenshot run $level assist failed" >> "$out/failures.txt"
done
echo "snapshot: $(ls "$out" | wc -l) files in $out"
