#!/usr/bin/env bash
# Builds and runs the Direct3D mesh benchmark under Wine's 64-bit loader and
# a private Xvfb display, with the software renderer the tests use.
# Arguments go to the benchmark (a repetition scale; default 1).
#
#   bench/run-dx-mesh.sh [scale]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench dx_mesh_bench
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
     /usr/lib/wine/wine64 "$BUILD_DIR/bench/dx_mesh_bench.exe" "$@"
