#!/usr/bin/env bash
# Serves the web build (build/web/site) and a board on 127.0.0.1 for a browser on
# this machine, all from one origin:
#   scripts/serve-web.sh [PORT]     default 8080; then open http://127.0.0.1:PORT/
# (?platform=android-sim for the simulated phone). It starts Redis on PORT+1 with
# its data in build/board-redis (append-only file, fsync on every write, loopback
# only), colourflight-board on PORT serving the site and the board's /v1/ operations,
# and one verifier. Ctrl+C stops all three; the board's data stays for the next start.
# Environment: CF_BOARD_BIN (default: build/release/colourflight-board, else
# build/debug/colourflight-board), CF_CHEST_WAIT_S (default 300).
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
case "$port" in
  ''|*[!0-9]*) echo "serve-web: $port is not a port number" >&2; exit 2 ;;
esac
if [ "$port" -lt 1 ] || [ "$port" -gt 65534 ]; then
  echo "serve-web: $port is not a port number below 65535" >&2
  exit 2
fi
if [ ! -f build/web/site/colourflight.wasm ]; then
  echo "serve-web: nothing built yet: run scripts/web.sh" >&2
  exit 1
fi
board="${CF_BOARD_BIN:-}"
if [ -z "$board" ]; then
  for candidate in build/release/colourflight-board build/debug/colourflight-board; do
    [ -x "$candidate" ] && { board="$candidate"; break; }
  done
fi
if [ -z "$board" ] || [ ! -x "$board" ]; then
  echo "serve-web: no colourflight-board built: run cmake --preset release && cmake --build --preset release" >&2
  exit 1
fi
command -v redis-server >/dev/null || { echo "serve-web: redis-server is missing: run scripts/setup.sh" >&2; exit 1; }

redis_port=$((port + 1))
data=build/board-redis
mkdir -p "$data"
pids=()
stop() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop EXIT INT TERM

redis-server --port "$redis_port" --bind 127.0.0.1 --protected-mode yes --dir "$data" \
  --appendonly yes --appendfsync always --save "" --daemonize no --logfile redis.log &
pids+=($!)
for _ in $(seq 1 100); do
  redis-cli -p "$redis_port" PING 2>/dev/null | grep -q PONG && break
  sleep 0.1
done
redis-cli -p "$redis_port" PING 2>/dev/null | grep -q PONG || { echo "serve-web: Redis did not start (see $data/redis.log)" >&2; exit 1; }

"$board" verify --redis "127.0.0.1:$redis_port" --chest-wait-s "${CF_CHEST_WAIT_S:-300}" >>"$data/verifier.log" 2>&1 &
pids+=($!)
echo "serve-web: http://127.0.0.1:$port/ (board data in $data; Ctrl+C stops)"
"$board" serve --listen "127.0.0.1:$port" --redis "127.0.0.1:$redis_port" --site build/web/site >>"$data/access.log" &
pids+=($!)
wait "${pids[-1]}"
