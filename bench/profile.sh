#!/usr/bin/env bash
# Where a script benchmark program spends its time: runs script_bench on one
# program under the sampling profiler and prints the functions with the most
# samples (flat profile, own time).
#
# "merge" profiles the array bench's merge sort (over a quarter of its count)
# instead of one of the script bench, whose programs run 40 rounds (five give
# a short program too few samples); ROUNDS sets another count for the long
# ones. "versetta" profiles the source editor's typing of
# bench/run-versetta.sh (3,000 keys at the middle of 100,000 lines), on a
# private display when none is set. BUILD=diag profiles the script and array
# programs in the diagnostic engine (script_bench_diag, array_bench_diag).
#
#   [ROUNDS=n] [BUILD=diag] bench/profile.sh <program> [lines]     e.g. bench/profile.sh calls3
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
program=${1:?usage: bench/profile.sh <program> [lines]}
if [[ $program == versetta && -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a "$0" "$@"
fi
if [[ $program == merge ]]; then
  bench=array_bench
  project="Z:$(echo "$SRC_DIR/bench/script/arrays" | tr / '\\')"
  argument=250000
elif [[ $program == versetta ]]; then
  bench=versetta_bench
  project=100000
  argument="3000 1 profile"
else
  bench=script_bench
  project="Z:$(echo "$SRC_DIR/bench/script/project" | tr / '\\')"
  argument="$program ${ROUNDS:-40}"
fi
case ${BUILD:-release} in
  release) ;;
  diag) [[ $bench == versetta_bench ]] || bench=${bench}_diag ;;
  *) echo "BUILD is release or diag, not $BUILD" >&2; exit 2 ;;
esac
build_bench $bench
build_bench sample_profiler

out=$(mktemp)
trap 'rm -f "$out"' EXIT
/usr/lib/wine/wine64 "$BUILD_DIR/bench/sample_profiler.exe" \
    "$(echo "$BUILD_DIR/bench/$bench.exe" | sed 's|^|Z:|; s|/|\\|g')" "$project" $argument \
    | tr -d '\r' > "$out"

python3 - "$out" "$BUILD_DIR/bench/$bench.exe" "${2:-30}" <<'PY'
import bisect, subprocess, sys
samples, exe, lines = sys.argv[1], sys.argv[2], int(sys.argv[3])
symbols = []
header = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True).stdout
base = int(next(l.split()[1] for l in header.splitlines() if l.startswith("ImageBase")), 16)
for line in subprocess.run(["x86_64-w64-mingw32-nm", "-C", "-n", exe],
                           capture_output=True, text=True).stdout.splitlines():
    parts = line.split(" ", 2)
    if len(parts) != 3 or not parts[0]:
        continue
    if parts[1] in "tTwW":
        symbols.append((int(parts[0], 16), parts[2]))
starts = [s[0] for s in symbols]
counts, total = {}, 0
for line in open(samples):
    parts = line.split()
    # The program's own lines are mixed in; the samples name a module file.
    if len(parts) != 3 or not (parts[0] == "?" or ":" in parts[0]):
        continue
    module, at, n = parts[0], int(parts[1], 16) + base, int(parts[2])
    if not module.lower().endswith(exe.split("/")[-1].lower()):
        name = "(in " + module.split("\\")[-1] + ")"
    else:
        i = bisect.bisect_right(starts, at) - 1
        name = symbols[i][1] if i >= 0 else "?"
    counts[name] = counts.get(name, 0) + n
    total += n
print(f"{total} samples")
for name, n in sorted(counts.items(), key=lambda e: -e[1])[:lines]:
    print(f"{100.0 * n / total:6.1f}%  {name[:150]}")
PY
