#!/usr/bin/env bash
# Makes or brings up to date one Wine prefix so that the system's programs
# draw and behave there as they do under the tests. Every script that runs
# the programs (test.sh, run.sh, the benchmarks, the tests with a prefix of
# their own) calls this, so a picture taken in any of them looks the same.
#
#   scripts/wine-prefix.sh <prefix> [log]
#
# Only the prefix named is touched (WINEPREFIX is set to it here). HOME, when
# set by the caller, is where Wine links the prefix's Desktop and Documents.
# Idempotent: a prefix that is already set up is not written again.
# Output of Wine's own tools goes to the log (default: <prefix>.log); inside
# a test they would otherwise hold the test's output pipe open.
set -euo pipefail

prefix=${1:?usage: wine-prefix.sh <prefix> [log]}
log=${2:-$prefix.log}
WINE=${WINE:-/usr/lib/wine/wine64}   # never /usr/bin/wine: it may pick the 32-bit loader
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# Off while the prefix is made: no Mono or Gecko installer, no debugger.
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d;winemenubuilder.exe=d"
mkdir -p "$prefix"
: >>"$log"

# What the prefix gets, one key, name and value a line (HKCU):
# - Xvfb has no window manager: unmanaged windows, else every DestroyWindow
#   of a visible top-level window waits for one;
# - the source editors need a fixed-pitch face and this Wine has no Courier New;
# - the overrides live in the prefix too, so a program started there without
#   the scripts' environment still gets no debugger and no installers.
settings=(
  'Software\Wine\X11 Driver|Managed|N'
  'Software\Wine\Fonts\Replacements|Courier New|DejaVu Sans Mono'
  'Software\Wine\DllOverrides|winedbg.exe|'
  'Software\Wine\DllOverrides|mscoree|'
  'Software\Wine\DllOverrides|mshtml|'
  'Software\Wine\DllOverrides|winemenubuilder.exe|'
)

# The stamp names the Wine version and the settings it was made with; when
# both are unchanged the prefix is left alone (the registry files may not be
# written yet while a persistent server holds them, so they are not read).
stamp="$prefix/.mivoka-prefix"
want=$("$WINE" --version 2>/dev/null || echo unknown; printf '%s\n' "${settings[@]}")
set_up_prefix() {
  "$WINE" wineboot --init </dev/null >>"$log" 2>&1 || return 1
  local entry key name value
  for entry in "${settings[@]}"; do
    IFS='|' read -r key name value <<<"$entry"
    "$WINE" reg add "HKCU\\$key" /v "$name" /t REG_SZ /d "$value" /f </dev/null >>"$log" 2>&1 || return 1
  done
}

# Wine's first start in a prefix can fail on a loaded machine (its services
# time out); one more try after its server has ended, and a failure that
# stays shows the log's end, since the caller's own output says nothing.
if [[ ! -f $stamp || $(<"$stamp") != "$want" ]]; then
  if ! set_up_prefix; then
    echo "wine-prefix.sh: setting up $prefix failed, trying once more" >&2
    "$WINESERVER" -k 2>/dev/null || true
    timeout 60 "$WINESERVER" -w 2>/dev/null || true
    if ! set_up_prefix; then
      echo "wine-prefix.sh: setting up $prefix failed again; the end of $log:" >&2
      tail -n 40 "$log" >&2
      exit 1
    fi
  fi
  printf '%s\n' "$want" >"$stamp"
fi

# Wine draws caption buttons, check marks and scroll arrows with its Marlett
# face (Debian's fonts-wine), but this Wine does not load its own font folder:
# the face goes into the prefix's Fonts folder, where every program finds it.
# Only this face: the others would change the dialogs' fonts under the tests.
marlett=/usr/share/wine/fonts/marlett.ttf
fonts="$prefix/drive_c/windows/Fonts"
if [[ -f $marlett && ! -f $fonts/marlett.ttf ]]; then
  mkdir -p "$fonts"
  cp "$marlett" "$fonts/marlett.ttf"
fi

# A first program with a window starts Wine's services and its desktop
# process (they stay while the caller's server does). Started here, they hold
# the log; started by the caller's first program, they would hold its output
# pipe, and a test runner waits on that. rundll32 makes a hidden window.
"$WINE" rundll32.exe user32.dll,GetDesktopWindow </dev/null >>"$log" 2>&1 || true
