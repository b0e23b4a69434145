#!/usr/bin/env bash
# Builds and runs the source editor benchmark under Wine's 64-bit loader with the
# environment test.sh uses, on a private Xvfb display when none is set.
# Arguments go to the benchmark (lines, keys, rounds; default 100000 1000 3).
#
#   bench/run-versetta.sh [lines keys rounds]
set -euo pipefail

# The whole script runs on the display: the prefix set-up starts Wine's
# desktop process, and one started without a display makes every later
# window of the prefix fail (the editor then has no window to type into).
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench versetta_bench
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/versetta_bench.exe" "$@"
