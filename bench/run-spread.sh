#!/usr/bin/env bash
# Builds and runs the spreadsheet benchmark under Wine's 64-bit loader with the
# environment test.sh uses, on a private Xvfb display when none is set.
# Arguments go to the benchmark (rows, rounds; default 70000 3).
#
#   bench/run-spread.sh [rows rounds]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench spread_bench
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a /usr/lib/wine/wine64 "$BUILD_DIR/bench/spread_bench.exe" "$@"
fi
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/spread_bench.exe" "$@"
