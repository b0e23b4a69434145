#!/usr/bin/env bash
# Builds and runs the visual code view benchmark under Wine's 64-bit loader with
# the environment test.sh uses, on a private Xvfb display when none is set.
# Arguments go to the benchmark (lines, rounds; default 5000 5).
#
#   bench/run-visual-code.sh [lines rounds]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench visual_code_bench
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" /usr/lib/wine/wine64 "$BUILD_DIR/bench/visual_code_bench.exe" "$@"
fi
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/visual_code_bench.exe" "$@"
