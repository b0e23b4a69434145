#!/usr/bin/env bash
# The setup tests' own Wine prefix. A setup writes Start Menu and desktop
# shortcuts and hashes the user's folders; Wine links the prefix's Desktop
# and Documents to $HOME, so this prefix is made with a private HOME whose
# folders the tests may fill, and without the menu builder.
#
#   wine_prefix.sh start <prefix> <home>    make or update it, keep its server
#   wine_prefix.sh stop <prefix>            end its server and programs
set -euo pipefail
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX=$2
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d;winemenubuilder.exe=d"

if [[ $1 == stop ]]; then
  "$WINESERVER" -k 2>/dev/null || true
  exit 0
fi

export HOME=$3
mkdir -p "$HOME/Desktop" "$HOME/Documents" "$WINEPREFIX"
# Started here with their output in a log: inside a test they would hold
# the test's output pipe open.
"$WINESERVER" -p </dev/null >"$WINEPREFIX.log" 2>&1 || true   # one may be running already
"$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-prefix.sh" "$WINEPREFIX" "$WINEPREFIX.log"
