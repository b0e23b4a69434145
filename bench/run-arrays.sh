#!/usr/bin/env bash
# The array benchmark of the script engine alone (bench/run-script.sh runs it
# with the other programs): sorting a million integers with the
# IntegerArray's own Sort and with a merge sort written in the script,
# beside Lua 5.4 (table.sort and the same merge sort) and Python 3
# (list.sort and the same merge sort), all in one run. Prints each time with
# its ratio to Lua's and Python's.
#
#   bench/run-arrays.sh [count]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench array_bench

count=${1:-1000000}
scripts="$SRC_DIR/bench/script"
project="Z:$(echo "$scripts/arrays" | tr / '\\')"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
lua5.4 "$scripts/arrays.lua" "$count" > "$out/lua"
python3 "$scripts/arrays.py" "$count" > "$out/python"
/usr/lib/wine/wine64 "$BUILD_DIR/bench/array_bench.exe" "$project" "$count" | tr -d '\r' |
  grep -v '^start ' > "$out/script"

echo "sorting $count integers"
python3 "$scripts/compare.py" "$out" native:own merge
echo "own: IntegerArray.Sort, table.sort, list.sort; merge: the same merge sort in each language"
