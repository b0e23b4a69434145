#!/bin/sh
# Runs a script test program's PostScript case in a Wine prefix of its own
# that has a PostScript printer on FILE: (the shared prefix has none).
#   print_to_file.sh WINE WINESERVER ADD_PRINTER_EXE TEST_EXE PREFIX
set -u
wine=$1
wineserver=$2
add_printer=$3
test_exe=$4
prefix=$5

export WINEPREFIX="$prefix"
export MIVOKA_PRINT_TO_FILE=1
rm -rf "$prefix"
mkdir -p "$prefix"
cleanup() {
  "$wineserver" -k 2>/dev/null || true   # only this prefix's server
  "$wineserver" -w 2>/dev/null || true
}
trap cleanup EXIT

WINE="$wine" bash "$(dirname "$0")/../../../../scripts/wine-prefix.sh" "$prefix" "$prefix.setup.log" ||
  { cat "$prefix.setup.log"; exit 1; }
"$wine" "$add_printer" </dev/null || exit 1
"$wine" "$test_exe" --gtest_filter='PrinterProgramTest.PostScriptFiles' </dev/null
