#!/usr/bin/env bash
# Builds and runs the dialog benchmark under Wine's 64-bit loader with the
# environment test.sh uses, on a private Xvfb display when none is set.
# Arguments go to the benchmark (controls, a comma-separated list of sizes
# measured in the same rounds, and rounds; default 500 5).
#
#   bench/run-dialog.sh [controls rounds]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench dialog_bench
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a /usr/lib/wine/wine64 "$BUILD_DIR/bench/dialog_bench.exe" "$@"
fi
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/dialog_bench.exe" "$@"
