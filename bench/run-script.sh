#!/usr/bin/env bash
# The script benchmark beside Lua 5.4 and Python 3: builds script_bench and
# array_bench, runs the three versions of every program (bench/script: the
# programs of bench.src and classic.src, and the array sorts of arrays.src),
# each its best of five rounds (three for the long ones) in each of
# PROCESSES processes (three unless set; the best counts), and prints one
# table: each program's best time in each language, the ratios script/Lua
# and script/Python, and a MISMATCH where the results differ. The script
# engine is timed from inside the Windows process (reading, compiling and
# each program apart). Installs lua5.4 when it is missing, as test.sh
# installs its packages. BUILD=diag runs the diagnostic engine instead, the
# build the tests run (script_bench_diag, array_bench_diag), whose goal is
# at most twice Lua's time.
#
# A process of the same program runs fast or slow by up to half on a shared
# virtual machine, the same for all three languages, and its rounds share
# that phase: only the best over several processes, taken in turn with the
# other languages', compares the languages rather than the phases.
#
#   [BUILD=diag] [PROCESSES=n] bench/run-script.sh [array count]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
if ! command -v lua5.4 >/dev/null; then
  echo "Installing: lua5.4"
  sudo=
  [[ $(id -u) == 0 ]] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends lua5.4
fi
case ${BUILD:-release} in
  release) suffix= ; goal= ;;
  diag) suffix=_diag; goal=--lua-goal=2 ;;
  *) echo "BUILD is release or diag, not $BUILD" >&2; exit 2 ;;
esac
build_bench script_bench$suffix
build_bench array_bench$suffix

count=${1:-1000000}
scripts="$SRC_DIR/bench/script"
project="Z:$(echo "$scripts/project" | tr / '\\')"
arrays="Z:$(echo "$scripts/arrays" | tr / '\\')"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Program by program, the three languages one after the other: on a shared
# machine each ratio then compares times taken under the same load.
programs=(fib loop loopinc concat join sort sort20k calls calls3 deep nbody spectral trees fannkuch
          words dispatch)
processes=${PROCESSES:-3}
for program in "${programs[@]}"; do
  for ((run = 0; run < processes; run++)); do
    lua5.4 "$scripts/bench.lua" "$program" >> "$out/lua"
    python3 "$scripts/bench.py" "$program" >> "$out/python"
    /usr/lib/wine/wine64 "$BUILD_DIR/bench/script_bench$suffix.exe" "$project" "$program" | tr -d '\r' >> "$out/script"
  done
done
for ((run = 0; run < processes; run++)); do
  lua5.4 "$scripts/arrays.lua" "$count" >> "$out/lua"
  python3 "$scripts/arrays.py" "$count" >> "$out/python"
  # The array bench's start line is the profiler's mark, not a step.
  /usr/lib/wine/wine64 "$BUILD_DIR/bench/array_bench$suffix.exe" "$arrays" "$count" | tr -d '\r' |
    grep -v '^start ' >> "$out/script"
done

[[ -z $suffix ]] || echo "diagnostic build (the engine the tests run)"
echo "best of $processes processes per program and language"
python3 "$scripts/compare.py" $goal "$out" "${programs[@]:0:10}" merge "${programs[@]:10}" native:arraysort
cat <<NOTE
loop counts with "i += 1", loopinc with "i ++"; concat grows a text with +=, join joins
an array of texts; sort20k is sort at 20,000 nodes; merge is the merge sort of $count
integers in an IntegerArray (calling Min), arraysort IntegerArray.Sort beside
table.sort and list.sort.
NOTE
