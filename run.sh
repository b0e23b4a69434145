#!/usr/bin/env bash
# The system's main job with what it has so far: the IDE cannot build projects
# yet, so this sets up and builds the tree and runs a sample script project
# (bench/script/project: recursion, loops, strings, a sort over objects and
# method calls) through the release engine under Wine. The engine reads the
# project's sources, compiles them, starts the program and calls its
# functions; each line shows a step or function, its time in seconds and the
# result the program computed.
set -euo pipefail
SRC_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD_DIR=${BUILD_DIR:-$SRC_DIR/build-win64}
export BUILD_DIR
mkdir -p "$BUILD_DIR"
"$SRC_DIR/test.sh" --build-only >"$BUILD_DIR/run-build.log" 2>&1 || { cat "$BUILD_DIR/run-build.log"; exit 1; }

export WINEPREFIX="$BUILD_DIR/wineprefix" WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
mkdir -p "$WINEPREFIX"
project="Z:$(echo "$SRC_DIR/bench/script/project" | tr / '\\')"
echo "Running the sample project $SRC_DIR/bench/script/project"
/usr/lib/wine/wine64 "$BUILD_DIR/bench/script_bench.exe" "$project" 2>/dev/null | tr -d '\r'
/usr/lib/wine/wineserver -k 2>/dev/null || true
