# Sourced by the bench/run-*.sh scripts: the Wine environment that test.sh
# uses, and `build_bench <target>`, which configures the build tree when it
# is missing, builds one benchmark program and sets up the prefix as the
# tests have it.
SRC_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$SRC_DIR/build-win64}
export WINEPREFIX=${WINEPREFIX:-$BUILD_DIR/wineprefix}
export WINEDEBUG=-all,err+module
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
export LC_ALL=C.UTF-8

build_bench() {
  if [[ ! -d "$BUILD_DIR" ]]; then
    cmake -S "$SRC_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$SRC_DIR/cmake/mingw-w64-x86_64.cmake" -DWINE_PREFIX="$WINEPREFIX"
  fi
  cmake --build "$BUILD_DIR" -j "${JOBS:-4}" --target "$1" >/dev/null
  "$SRC_DIR/scripts/wine-prefix.sh" "$WINEPREFIX" "$BUILD_DIR/wine-setup.log"
  # The prefix set-up starts Wine's desktop process; without a display here
  # it has none, and a benchmark started on its private display before that
  # session ends would join it and make no window at all.
  if [[ -z "${DISPLAY:-}" ]]; then
    /usr/lib/wine/wineserver -w
  fi
}
