#!/usr/bin/env bash
# Builds the IDE and the sample project (as run.sh does) and times the built
# sample's start to its first dialog beside a plain Win32 program showing the
# same dialog from a resource, under Wine's 64-bit loader on a private Xvfb
# display when none is set. Arguments: rounds (default 9).
#
#   bench/run-start.sh [rounds]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench Mivoka
build_bench start_bench
build_bench start_plain_dialog
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

project="$BUILD_DIR/bench/start-sample"
rm -rf "$project"
cp -r "$SRC_DIR/samples/sample" "$project"
/usr/lib/wine/wine64 "$BUILD_DIR/ide/shell/Mivoka.exe" /build "$(winpath "$project/sample.mvk")" /silent >/dev/null
# The build ran without a display: its Wine session must end before the
# timed programs start, or they join it and get no display either.
/usr/lib/wine/wineserver -w
built="$(winpath "$project/release/Release/sample.exe")"
plain="$(winpath "$BUILD_DIR/bench/start_plain_dialog.exe")"
run=(/usr/lib/wine/wine64 "$BUILD_DIR/bench/start_bench.exe" "$built" "$plain" Sample "${1:-9}")
# A program that opens the sound device (which has none here) makes the sound
# library print its complaints; they are not the benchmark's.
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a "${run[@]}" 2> >(grep -av '^ALSA lib' >&2)
fi
exec "${run[@]}" 2> >(grep -av '^ALSA lib' >&2)
