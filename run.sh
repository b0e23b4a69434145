#!/usr/bin/env bash
# The system's main job: a project becomes an executable that a user starts.
# This sets up and builds the tree, copies the sample project (samples/sample:
# a script source, a dialog kept for later, a text and an icon) into the build
# folder, builds it with the shell's build functions into a standalone
# executable (the runtime program with the compiled program, the resources,
# the icon and the version strings) and starts that executable under Wine.
# The sample program counts the calls of its Loop member, writes what it did
# beside its executable and quits; this prints that report and the exit code.
set -euo pipefail
SRC_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD_DIR=${BUILD_DIR:-$SRC_DIR/build-win64}
export BUILD_DIR
mkdir -p "$BUILD_DIR"
"$SRC_DIR/test.sh" --build-only >"$BUILD_DIR/run-build.log" 2>&1 || { cat "$BUILD_DIR/run-build.log"; exit 1; }

export WINEPREFIX="$BUILD_DIR/wineprefix" WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
WINE=/usr/lib/wine/wine64
mkdir -p "$WINEPREFIX"
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

project="$BUILD_DIR/sample"
rm -rf "$project"
cp -r "$SRC_DIR/samples/sample" "$project"
echo "Building the sample project $project/sample.mvk"
built=$("$WINE" "$BUILD_DIR/ide/shell/build_project.exe" "$(winpath "$project/sample.mvk")" 2>/dev/null | tr -d '\r') || {
  echo "$built"; exit 1; }
echo "Built $built"
exe="$project/release/Release/sample.exe"
echo "Starting it"
status=0
"$WINE" "$exe" 2>/dev/null || status=$?
echo "The program ended with exit code $status and reported:"
tr -d '\r' <"$project/release/Release/sample-output.txt" | sed 's/^/  /'
/usr/lib/wine/wineserver -k 2>/dev/null || true
