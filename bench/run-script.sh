#!/usr/bin/env bash
# The script benchmark beside Lua 5.4 and Python 3: builds script_bench,
# runs the three versions of the programs in one go (each program's best of
# five runs) and prints each time with its ratio to Lua's. The script engine
# is timed from inside the Windows process (reading, compiling and each
# program apart). Installs lua5.4 when it is missing, as test.sh installs
# its packages.
#
#   bench/run-script.sh
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
if ! command -v lua5.4 >/dev/null; then
  echo "Installing: lua5.4"
  sudo=
  [[ $(id -u) == 0 ]] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends lua5.4
fi
build_bench script_bench

project="Z:$(echo "$SRC_DIR/bench/script/project" | tr / '\\')"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
lua5.4 "$SRC_DIR/bench/script/bench.lua" > "$out/lua"
python3 "$SRC_DIR/bench/script/bench.py" > "$out/python"
/usr/lib/wine/wine64 "$BUILD_DIR/bench/script_bench.exe" "$project" | tr -d '\r' > "$out/script"

python3 - "$out" <<'PY'
import sys
folder = sys.argv[1]
def read(name):
    rows = {}
    for line in open(f"{folder}/{name}"):
        parts = line.split()
        if len(parts) == 3:
            rows[parts[0]] = (float(parts[1]), parts[2])
    return rows
lua, py, script = read("lua"), read("python"), read("script")
print(f"script engine: read {script['load'][0]*1000:.1f} ms, compile {script['compile'][0]*1000:.1f} ms, "
      f"start {script['start'][0]*1000:.1f} ms")
print(f"{'program':<8} {'script s':>9} {'lua s':>8} {'python s':>9} {'script/lua':>11} {'python/lua':>11}  result")
for name in ("fib", "loop", "concat", "sort", "calls", "calls3", "deep"):
    s, l, p = script.get(name), lua[name], py[name]
    same = s is not None and s[1] == l[1] == p[1]
    st = f"{s[0]:9.4f}" if s else f"{'failed':>9}"
    ratio = f"{s[0]/l[0]:11.2f}" if s else f"{'-':>11}"
    print(f"{name:<8} {st} {l[0]:8.4f} {p[0]:9.4f} {ratio} {p[0]/l[0]:11.2f}  "
          f"{l[1]}{'' if same else '  MISMATCH'}")
PY
echo
"$SRC_DIR/bench/run-arrays.sh"
