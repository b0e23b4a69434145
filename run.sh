#!/usr/bin/env bash
# The system's main job: a project becomes an executable that a user starts.
# This sets up and builds the tree, copies the sample project (samples/sample:
# a script source, a dialog, a text and an icon) into the build folder, builds
# it with the IDE's window-free build (Mivoka.exe /build) into a standalone
# executable (the runtime program with the compiled program, the resources,
# the icon and the version strings) and starts that executable under Wine. The sample shows
# its dialog; its Close button writes what the program did beside the
# executable and ends it.
#   With a display, the program runs until the user presses Close.
#   Without one, it runs under a private Xvfb display: once the dialog shows,
#   run.sh saves a picture of it as $BUILD_DIR/sample-window.bmp and presses
#   Close itself.
# Then this prints the program's report and its exit code, and opens the
# sample project in the IDE (Mivoka.exe /open): with a display until the
# user closes it; without one, run.sh saves a picture of the IDE as
# $BUILD_DIR/ide-window.bmp and quits it by File > Quit.
set -euo pipefail
SRC_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD_DIR=${BUILD_DIR:-$SRC_DIR/build-win64}
export BUILD_DIR

# build_tree: test.sh --build-only with its whole output in the build log;
# the user sees one line per stage and the build's own progress figure.
build_tree() {
  local log=$BUILD_DIR/run-build.log line shown=-1 percent
  : >"$log"
  echo "Setting up and building the tree (the whole output goes to $log)"
  echo "Checking the packages the build needs"
  set +e
  "$SRC_DIR/test.sh" --build-only 2>&1 | while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    case $line in
      Installing:*) echo "Installing the missing packages (this takes a few minutes once)" ;;
      "Configuring the build in "*) echo "$line" ;;
      "Building with "*) echo "$line" ;;
      "["*"%]"*)
        percent=${line#[}; percent=${percent%%%]*}; percent=${percent// /}
        [[ $percent =~ ^[0-9]+$ ]] || continue
        # A line per tenth of the build: the figure is the build's own.
        if (( percent / 10 > shown / 10 || (percent == 100 && shown != 100) )); then
          shown=$percent
          echo "  built $percent%"
        fi ;;
    esac
  done
  local status=${PIPESTATUS[0]}
  set -e
  if (( status != 0 )); then
    echo "The build failed (exit code $status). The last lines of $log:" >&2
    tail -n 30 "$log" >&2
    # With parallel jobs the first error may be far above the end.
    if grep -q -E ': (fatal )?error' "$log"; then
      echo "Its first errors:" >&2
      grep -E -m 10 -A2 ': (fatal )?error' "$log" >&2
    fi
    exit 1
  fi
  echo "The build is complete"
}

if [[ "${1:-}" != --run ]]; then
  mkdir -p "$BUILD_DIR"
  build_tree
  if [[ -z "${DISPLAY:-}" ]]; then
    export MIVOKA_RUN_UNATTENDED=1
    echo "No display: running the programs under a private Xvfb display"
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$SRC_DIR/run.sh" --run
  fi
  exec bash "$SRC_DIR/run.sh" --run
fi

export WINEPREFIX="$BUILD_DIR/wineprefix" WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
WINE=/usr/lib/wine/wine64
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
echo "Setting up the Wine prefix $WINEPREFIX"
"$SRC_DIR/scripts/wine-prefix.sh" "$WINEPREFIX" "$BUILD_DIR/wine-setup.log"
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

project="$BUILD_DIR/sample"
rm -rf "$project"
cp -r "$SRC_DIR/samples/sample" "$project"
echo "Building the sample project $project/sample.mvk"
errors="$BUILD_DIR/run-build-errors.txt"
if ! built=$("$WINE" "$BUILD_DIR/ide/shell/Mivoka.exe" /build "$(winpath "$project/sample.mvk")" /silent 2>"$errors"); then
  grep -a -v '^ALSA lib' "$errors" | tr -d '\r'
  exit 1
fi
echo "Built $(echo "$built" | tr -d '\r')"
echo "Starting it"
status=0
if [[ -n "${MIVOKA_RUN_UNATTENDED:-}" ]]; then
  "$WINE" "$project/release/Release/sample.exe" </dev/null >/dev/null 2>&1 &
  program=$!
  shot="$BUILD_DIR/sample-window.bmp"
  rm -f "$shot"
  if "$WINE" "$BUILD_DIR/samples/window_shot.exe" Sample "$(winpath "$shot")" Close </dev/null 2>/dev/null; then
    echo "Saved a picture of its window: $shot"
  else
    echo "Its window could not be photographed"
  fi
  wait "$program" || status=$?
else
  echo "Press the dialog's Close button to end it."
  "$WINE" "$project/release/Release/sample.exe" </dev/null >/dev/null 2>&1 || status=$?
fi
echo "The program ended with exit code $status and reported:"
# The program saves its report as a StringArray: one Base64 text per line,
# unpadded and closed by the SDK's end mark "=".
tr -d '\r' <"$project/release/Release/sample-output.txt" | while read -r line; do
  line=${line%%=*}
  while (( ${#line} % 4 )); do line+="="; done
  printf '  %s\n' "$(printf '%s' "$line" | base64 -d)"
done

echo "Opening the sample project in the IDE"
ide_status=0
if [[ -n "${MIVOKA_RUN_UNATTENDED:-}" ]]; then
  "$WINE" "$BUILD_DIR/ide/shell/Mivoka.exe" /open "$(winpath "$project/sample.mvk")" </dev/null >/dev/null 2>&1 &
  ide=$!
  shot="$BUILD_DIR/ide-window.bmp"
  rm -f "$shot"
  # File > Quit by the keyboard: F10 selects File, Down opens it, Up goes
  # round to its last item, Quit.
  if "$WINE" "$BUILD_DIR/samples/window_shot.exe" "sample.mvk - Mivoka 0.1.1.14" "$(winpath "$shot")" \
       "keys:F10,Down,Up,Return" </dev/null 2>/dev/null; then
    echo "Saved a picture of the IDE: $shot; quit it by File > Quit"
  else
    echo "The IDE's window could not be photographed"
    kill "$ide" 2>/dev/null || true
  fi
  wait "$ide" || ide_status=$?
else
  echo "Close the IDE to end."
  "$WINE" "$BUILD_DIR/ide/shell/Mivoka.exe" /open "$(winpath "$project/sample.mvk")" </dev/null >/dev/null 2>&1 ||
    ide_status=$?
fi
echo "The IDE ended with exit code $ide_status"
