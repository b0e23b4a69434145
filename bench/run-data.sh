#!/usr/bin/env bash
# Builds and runs the data-layer benchmark under Wine's 64-bit loader with the
# environment test.sh uses. Arguments go to the benchmark (megabytes, default 50).
#
#   bench/run-data.sh [megabytes]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench data_bench
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/data_bench.exe" "$@"
