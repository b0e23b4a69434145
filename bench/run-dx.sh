#!/usr/bin/env bash
# Builds and runs the Direct3D scene benchmark under Wine's 64-bit loader and
# a private Xvfb display, with the software renderer the tests use.
# Arguments go to the benchmark (frames; default 300).
#
#   bench/run-dx.sh [frames]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench dx_scene_bench
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
     /usr/lib/wine/wine64 "$BUILD_DIR/bench/dx_scene_bench.exe" "$@"
