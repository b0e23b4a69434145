#!/usr/bin/env bash
# The array benchmark of the script engine: sorting a million integers with
# the IntegerArray's own Sort and with a merge sort written in the script,
# beside Lua 5.4 (table.sort and the same merge sort) and Python 3
# (list.sort and the same merge sort), all in one run. Prints each time with
# its ratio to Lua's and Python's.
#
#   bench/run-arrays.sh [count]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
build_bench array_bench

count=${1:-1000000}
project="Z:$(echo "$SRC_DIR/bench/script/arrays" | tr / '\\')"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
lua5.4 "$SRC_DIR/bench/script/arrays.lua" "$count" > "$out/lua"
python3 "$SRC_DIR/bench/script/arrays.py" "$count" > "$out/python"
/usr/lib/wine/wine64 "$BUILD_DIR/bench/array_bench.exe" "$project" "$count" | tr -d '\r' > "$out/script"

python3 - "$out" "$count" <<'PY'
import sys
folder, count = sys.argv[1], sys.argv[2]
def read(name):
    rows = {}
    for line in open(f"{folder}/{name}"):
        parts = line.split()
        if len(parts) == 3:
            rows[parts[0]] = (float(parts[1]), parts[2])
    return rows
lua, py, script = read("lua"), read("python"), read("script")
print(f"sorting {count} integers")
print(f"{'sort':<8} {'script s':>9} {'lua s':>8} {'python s':>9} {'script/lua':>11} {'script/python':>14}  checksum")
for name, label in (("native", "own"), ("merge", "merge")):
    s, l, p = script.get(name), lua[name], py[name]
    same = s is not None and s[1] == l[1] == p[1]
    st = f"{s[0]:9.4f}" if s else f"{'failed':>9}"
    rl = f"{s[0]/l[0]:11.2f}" if s else f"{'-':>11}"
    rp = f"{s[0]/p[0]:14.2f}" if s else f"{'-':>14}"
    print(f"{label:<8} {st} {l[0]:8.4f} {p[0]:9.4f} {rl} {rp}  {l[1]}{'' if same else '  MISMATCH'}")
print("own: IntegerArray.Sort, table.sort, list.sort; merge: the same merge sort in each language")
PY
