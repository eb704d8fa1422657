#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the fuzz preset, build/fuzz) and runs
# each for a short while on a corpus seeded from the shipped files, the three at once:
#   scripts/fuzz.sh [SECONDS per target, default 60]
# A crash stops the run with the input saved under build/fuzz/crashes/; make it a
# case of tests/reliability/bad_files_test.cpp before fixing it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=build/fuzz/work
mkdir -p "$work/level" "$work/settings" "$work/replay" build/fuzz/crashes
cp assets/levels/*.json "$work/level/"
cp fuzz/corpus/settings/*.json "$work/settings/"
cp fuzz/corpus/replay/*.rec "$work/replay/"

run() {  # target corpus max_len [libFuzzer options]
  local log="build/fuzz/$1.log"
  echo "fuzz: $1 for ${seconds}s"
  if ! "build/fuzz/fuzz/$1" -max_total_time="$seconds" -max_len="$3" "${@:4}" \
       -artifact_prefix=build/fuzz/crashes/"$1"- -print_final_stats=1 "$2" >"$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz: $1 found a crash (build/fuzz/crashes/)"
    exit 1
  fi
  echo "fuzz: $1: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1)s, corpus $(ls "$2" | wc -l) inputs"
}
# Level files may be up to 1 MiB; long inputs cost speed, so the fuzzer grows to 64 KiB.
run fuzz_level "$work/level" 65536 -dict=fuzz/json.dict & level=$!
run fuzz_settings "$work/settings" 8192 -dict=fuzz/json.dict & settings=$!
run fuzz_replay "$work/replay" 16384 & replay=$!
failed=0
for target in $level $settings $replay; do wait "$target" || failed=1; done
exit "$failed"
