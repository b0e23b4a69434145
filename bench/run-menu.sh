#!/usr/bin/env bash
# Builds and runs the menu editor benchmark under Wine's 64-bit loader with the
# environment test.sh uses, on a private Xvfb display when none is set.
# Arguments go to the benchmark (bar items, items per pop-up, rounds;
# default 50 99 3).
#
#   bench/run-menu.sh [bar items items-per-pop-up rounds]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench menu_bench
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a /usr/lib/wine/wine64 "$BUILD_DIR/bench/menu_bench.exe" "$@"
fi
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/menu_bench.exe" "$@"
