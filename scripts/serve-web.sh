#!/usr/bin/env bash
# Serves the web build (build/web/site) on 127.0.0.1 for a browser on this machine:
#   scripts/serve-web.sh [PORT]     default 8080; then open http://127.0.0.1:PORT/
# (?platform=android-sim for the simulated phone). Ctrl+C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
if [ ! -f build/web/site/colourflight.wasm ]; then
  echo "serve-web: nothing built yet: run scripts/web.sh" >&2
  exit 1
fi
echo "serve-web: http://127.0.0.1:$port/ (Ctrl+C stops)"
exec /usr/bin/python3 -c '
import functools, http.server, sys
sys.path.insert(0, "tests/web")
from browser import _Handler
handler = functools.partial(_Handler, directory="build/web/site")
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler).serve_forever()
' "$port"
