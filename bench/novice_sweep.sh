#!/usr/bin/env bash
# The novice's clear rates over all 30 levels and what the sweep costs: the table
# of `colourflight verify-levels --novice` (release build), then its wall time.
# Too long for the tests, which run the debug build: they fly a few seeded
# attempts instead (docs/performance.md has the sweep's times).
#   bench/novice_sweep.sh [ATTEMPTS] [SEED]      (defaults 100 and 1)
set -euo pipefail
cd "$(dirname "$0")/.."
attempts="${1:-100}"
seed="${2:-1}"
cmake --preset release >/dev/null
cmake --build --preset release --target colourflight >/dev/null
build/release/colourflight verify-levels --novice --attempts "$attempts" --seed "$seed"
