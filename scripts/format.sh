#!/usr/bin/env bash
# Formats the project's C++ sources with the tree's .clang-format.
#   scripts/format.sh           rewrites every file in place
#   scripts/format.sh --check   changes nothing; exits 1 and names each file that
#                               differs (what CI runs)
# Third-party sources kept in the tree (web/sdl2) are left as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=fix
for arg in "$@"; do
  case "$arg" in
    --check) mode=check ;;
    *) echo "format: unknown option $arg (use --check)" >&2; exit 2 ;;
  esac
done
mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h' | grep -v '^web/sdl2/' || true)
[ ${#files[@]} -gt 0 ] || { echo "format: no sources found" >&2; exit 2; }
if [ "$mode" = check ]; then
  clang-format --dry-run -Werror "${files[@]}"
  echo "format: ${#files[@]} files formatted as .clang-format says"
else
  clang-format -i "${files[@]}"
fi
