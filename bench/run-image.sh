#!/usr/bin/env bash
# Builds and runs the picture benchmark under Wine's 64-bit loader with the
# environment test.sh uses. Arguments go to the benchmark (width, height,
# rounds; default 4000 3000 5).
#
#   bench/run-image.sh [width height rounds]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench image_bench
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/image_bench.exe" "$@"
