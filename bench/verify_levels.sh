#!/usr/bin/env bash
# Wall time of `colourflight verify-levels --headless` (all 30 levels, three colour
# pairs and a no-input run each) and game seconds simulated per wall second.
#   bench/verify_levels.sh [RUNS]      (default 3; builds the release preset first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
cmake --preset release >/dev/null
cmake --build --preset release --target colourflight >/dev/null
walls=() rates=()
for ((i = 1; i <= runs; i++)); do
    summary="$(build/release/colourflight verify-levels --headless 2>/dev/null | tail -1)"
    # "30 levels, 0 failed, 11.9 s wall, 5364 game seconds (450 per wall second)"
    walls+=("$(sed -E 's/.*failed, ([0-9.]+) s wall.*/\1/' <<<"$summary")")
    rates+=("$(sed -E 's/.*\(([0-9.]+) per wall second\).*/\1/' <<<"$summary")")
    echo "run $i: $summary"
done
stats() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {printf "median %s, min %s, max %s", v[int((NR+1)/2)], v[1], v[NR]}'; }
echo "verify-levels wall seconds: $(stats "${walls[@]}")"
echo "game seconds per wall second: $(stats "${rates[@]}")"
