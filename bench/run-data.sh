#!/usr/bin/env bash
# Builds and runs the data-layer benchmark under Wine's 64-bit loader with the
# environment test.sh uses. Arguments go to the benchmark (megabytes, default 50).
#
#   bench/run-data.sh [megabytes]
set -euo pipefail

SRC_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$SRC_DIR/build-win64}
export WINEPREFIX=${WINEPREFIX:-$BUILD_DIR/wineprefix}
export WINEDEBUG=-all,err+module
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
export LC_ALL=C.UTF-8

if [[ ! -d "$BUILD_DIR" ]]; then
  cmake -S "$SRC_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$SRC_DIR/cmake/mingw-w64-x86_64.cmake" -DWINE_PREFIX="$WINEPREFIX"
fi
cmake --build "$BUILD_DIR" -j "${JOBS:-4}" --target data_bench
mkdir -p "$WINEPREFIX"
exec /usr/lib/wine/wine64 "$BUILD_DIR/bench/data_bench.exe" "$@"
