#!/usr/bin/env bash
# Builds and runs the IDE re-parse benchmark under Wine's 64-bit loader with
# the environment test.sh uses, on a private Xvfb display when none is set.
# Arguments go to the benchmark (sources, rounds; default 200 3).
#
#   bench/run-ide.sh [sources rounds]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench ide_parse_bench
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a /usr/lib/wine/wine64 "$BUILD_DIR/bench/ide_parse_bench.exe" "$@"
fi
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/ide_parse_bench.exe" "$@"
