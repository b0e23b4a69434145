#!/usr/bin/env bash
# Builds and runs the source editor benchmark under Wine's 64-bit loader with the
# environment test.sh uses, on a private Xvfb display when none is set.
# Arguments go to the benchmark (lines, keys, rounds; default 100000 1000 3).
#
#   bench/run-versetta.sh [lines keys rounds]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench versetta_bench
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a /usr/lib/wine/wine64 "$BUILD_DIR/bench/versetta_bench.exe" "$@"
fi
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/versetta_bench.exe" "$@"
