#!/usr/bin/env bash
# Serves one 64 MiB file with SHttpServer (under Wine) and with Python's
# http.server, fetches it with curl from each three times in the same run
# and prints the best throughput of each and their ratio (goal: >= 0.5).
#
#   bench/run-http.sh [megabytes]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench http_bench
MB=${1:-64}
WORK=$(mktemp -d)
trap 'touch "$WORK/stop"; [[ -n "${PY_PID:-}" ]] && kill "$PY_PID" 2>/dev/null; sleep 1; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/www"
head -c $((MB * 1024 * 1024)) /dev/urandom > "$WORK/www/big.bin"

run_wine() {
  if [[ -z "${DISPLAY:-}" ]]; then
    xvfb-run -a /usr/lib/wine/wine64 "$@"
  else
    /usr/lib/wine/wine64 "$@"
  fi
}
run_wine "$BUILD_DIR/bench/http_bench.exe" "Z:${WORK//\//\\}\\www" "Z:${WORK//\//\\}\\port" \
         "Z:${WORK//\//\\}\\stop" &
for _ in $(seq 200); do [[ -f "$WORK/port" ]] && break; sleep 0.1; done
SDK_PORT=$(tr -d '\r\n' < "$WORK/port")

(cd "$WORK/www" && exec python3 -m http.server 0 --bind 127.0.0.1 > "$WORK/py.log" 2>&1) &
PY_PID=$!
for _ in $(seq 100); do grep -q "port" "$WORK/py.log" 2>/dev/null && break; sleep 0.1; done
PY_PORT=$(grep -o 'port [0-9]*' "$WORK/py.log" | head -1 | cut -d' ' -f2)

best() {  # best MiB/s of three fetches of the URL
  local url=$1 best=0 t
  for _ in 1 2 3; do
    t=$(curl -s -o /dev/null -w '%{speed_download}' "$url")
    best=$(python3 -c "print(max($best, $t / 1048576))")
  done
  echo "$best"
}
SDK=$(best "http://127.0.0.1:$SDK_PORT/big.bin")
PY=$(best "http://127.0.0.1:$PY_PORT/big.bin")
printf 'SHttpServer      %8.1f MiB/s\n' "$SDK"
printf 'http.server      %8.1f MiB/s\n' "$PY"
python3 -c "print('ratio            %8.2f (goal >= 0.5)' % ($SDK / $PY))"
