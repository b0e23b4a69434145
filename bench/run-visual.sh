#!/usr/bin/env bash
# Builds and runs the visual model benchmark under Wine's 64-bit loader with the
# environment test.sh uses, on a private Xvfb display when none is set.
# Arguments go to the benchmark (classes, routines, rounds; default 200 20 3).
#
#   bench/run-visual.sh [classes routines rounds]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench visual_bench
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a /usr/lib/wine/wine64 "$BUILD_DIR/bench/visual_bench.exe" "$@"
fi
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/visual_bench.exe" "$@"
